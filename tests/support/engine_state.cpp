#include "tests/support/engine_state.h"

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/spi_flash_ops.h"

namespace testsupport {

void ResetEngineState() {
  gPortAccess = PortAccessState{};
  gEcChannel = EcChannelState{};
  gSpiFlash = SpiFlashState{};
  gFlashRun = FlashRunState{};
}

}  // namespace testsupport

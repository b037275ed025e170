/*
 * Assigns each of the engine's process-global structs a freshly initialized value, so what an
 * earlier test left in them does not carry over.
 */
#include "tests/support/engine_state.h"

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/flash_run_state.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/spi_flash_ops.h"

namespace testsupport {

void ResetEngineState() {
  gPortAccess = PortAccessState{};
  gEcChannel = EcChannelState{};
  gRunFailure = RunFailureRecord{};
  gSpiFlash = SpiFlashIdentity{};
  gFlashRun = FlashRunState{};
}

}  // namespace testsupport

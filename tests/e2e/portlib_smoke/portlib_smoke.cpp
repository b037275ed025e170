// Installs the carried port library into the system directory, opens it the way the
// flasher does and reads the EC status port through it.
#include <cstdio>

#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/port_access.h"

int main() {
  InstallPortLibrary();
  OpenPortLibrary();  // ends the process with its message when the driver is not open
  std::printf("installed %s\nstatus 0x%02X\n", PortLibraryPath().c_str(), PortRead8(DefaultStatusPort));
  return 0;
}

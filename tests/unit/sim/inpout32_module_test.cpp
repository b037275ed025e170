// The native build of the substitute port library, loaded by its full path as the
// flasher loads a port library: its machine comes from KORRIN_SIM_MACHINE, its flash
// contents from the machine's flash file, and they go back there.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "follow_host.h"
#include "protocol/ec_channel.h"
#include "protocol/port_library_abi.h"
#include "sim/flash_contents_file.h"
#include "sim/notebook.h"
#include "temp_dir.h"

namespace simtest {
namespace {

// Drives the module purely through the three entry points dlsym finds, so the machine inside is
// seen only by its port answers and by the flash file on disk. A test sets KORRIN_SIM_MACHINE
// first, then calls Load, and only then may it call the pointers or build a Host. Unload ends one
// session so that another Load can follow. TearDown closes a module that is still loaded and
// clears the variable for the next test.
class PortLibraryModuleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (module_ != nullptr) dlclose(module_);
    unsetenv("KORRIN_SIM_MACHINE");
  }

  void Load() {
    module_ = dlopen(SIM_PORT_LIBRARY_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    inp32_ = reinterpret_cast<Inp32Proc>(dlsym(module_, "Inp32"));
    out32_ = reinterpret_cast<Out32Proc>(dlsym(module_, "Out32"));
    isOpen_ = reinterpret_cast<IsInpOutDriverOpenProc>(dlsym(module_, "IsInpOutDriverOpen"));
    ASSERT_TRUE(inp32_ && out32_ && isOpen_);
  }

  void Unload() {
    ASSERT_EQ(dlclose(module_), 0);
    // Cleared so that TearDown does not close the same handle a second time.
    module_ = nullptr;
    // RTLD_NOLOAD loads nothing and gives null unless the module is still resident. A module that
    // stayed would carry its old machine into the next Load.
    EXPECT_EQ(dlopen(SIM_PORT_LIBRARY_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
  }

  FollowHost Host() {
    // The lambdas read the fixture's pointers at each call, so a host is usable only while the
    // module is loaded.
    return FollowHost(PortIo{[this](uint16_t port) { return static_cast<uint8_t>(inp32_(port)); },
                             [this](uint16_t port, uint8_t value) { out32_(port, value); }});
  }

  void* module_ = nullptr;
  Inp32Proc inp32_ = nullptr;
  Out32Proc out32_ = nullptr;
  IsInpOutDriverOpenProc isOpen_ = nullptr;
};

TEST_F(PortLibraryModuleTest, WithoutAUsableMachineTheDriverIsNotOpen) {
  TempDir dir;
  WriteTextFile(dir.Path("bad.machine"), "flash-file=flash.bin\nchip=unheard-of\n");
  for (const char* machine : {"", "missing.machine", "bad.machine"}) {
    SCOPED_TRACE(machine);
    if (*machine != '\0') {
      setenv("KORRIN_SIM_MACHINE", dir.Path(machine).c_str(), 1);
    } else {
      unsetenv("KORRIN_SIM_MACHINE");
    }
    Load();
    EXPECT_EQ(isOpen_(), 0);
    out32_(sim::kDefaultEcCommandPort, EcCmdEnterFlashMode);
    EXPECT_EQ(inp32_(sim::kDefaultEcCommandPort), 0xFF);
    EXPECT_EQ(inp32_(sim::kDefaultEcDataPort), 0xFF);
    Unload();
  }
}

TEST_F(PortLibraryModuleTest, FlashPersistsThroughTheFlashFile) {
  TempDir dir;
  WriteTextFile(dir.Path("notebook.machine"), "flash-size=0x10000\nflash-file=flash.bin\n");
  setenv("KORRIN_SIM_MACHINE", dir.Path("notebook.machine").c_str(), 1);

  Load();
  EXPECT_EQ(isOpen_(), 1);
  EXPECT_EQ(ReadBytes(dir.Path("flash.bin")), std::vector<uint8_t>(0x10000, 0xFF)) << "created erased";
  FollowHost host = Host();
  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  host.Unprotect(false);
  host.PageProgram(0x0100, {0xA5});
  host.SendEnd(sim::NotebookConfig{}.flashEndCommand);
  EXPECT_EQ(ReadBytes(dir.Path("flash.bin"))[0x0100], 0xA5) << "written when flash mode ends";

  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  host.Unprotect(false);
  host.PageProgram(0x0200, {0x5A});
  // Flash mode is still on here, so the 0x5A can reach the file only through the unloading.
  Unload();
  EXPECT_EQ(ReadBytes(dir.Path("flash.bin"))[0x0200], 0x5A) << "written when the library unloads";

  // Planted between Unload and Load: any earlier and the unloading would overwrite it.
  std::vector<uint8_t> planted(0x10000, 0x3C);
  std::string error;
  ASSERT_TRUE(sim::SaveFlashContents(dir.Path("flash.bin"), planted, &error));
  Load();
  host = Host();
  ASSERT_EQ(host.EnterFlashMode(), FlashModeAck);
  // 0xFFFF is the last byte of the 0x10000-byte flash.
  EXPECT_EQ(host.FastRead(0xFFFF, 1), std::vector<uint8_t>{0x3C}) << "loaded when the library opens";
  Unload();
}

}  // namespace
}  // namespace simtest

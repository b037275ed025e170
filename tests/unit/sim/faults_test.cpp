// Faults on demand: a missing or stalling EC, bits that will not program, a bank that
// will not erase, a flash that stays busy.
#include <gtest/gtest.h>

#include <algorithm>

#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/ec_channel.h"
#include "protocol/kbc8042.h"
#include "protocol/spi_nor.h"
#include "sim/chip_models.h"
#include "sim/spi_chip.h"

namespace simtest {
namespace {

using sim::ChipModel;

class FaultsTest : public NotebookTest {
 protected:
  // The fill goes straight into the flash array, so a test can start from 0xFF to program or 0x00
  // to erase. Unprotect then clears the status register through the host, with the extra enable
  // command for chips whose traits ask for it.
  void BootUnprotected(sim::NotebookConfig config, uint8_t fill) {
    Boot(config);
    std::fill(notebook().Flash().begin(), notebook().Flash().end(), fill);
    host().Unprotect(sim::TraitsOf(config.chip).statusWriteNeedsEwsr);
  }
};

TEST_F(FaultsTest, NoEcLeavesItsPortsFloating) {
  sim::NotebookConfig config;
  config.faults.noEc = true;
  Boot(config, false);
  // A bare Out, because SendCommandByte waits for input-buffer-full to clear, and a floating port
  // that reads 0xFF never clears it.
  notebook().Out(sim::kDefaultEcCommandPort, EcCmdEnterFlashMode);
  EXPECT_EQ(notebook().In(sim::kDefaultEcCommandPort), 0xFF);
  EXPECT_EQ(notebook().In(sim::kDefaultEcDataPort), 0xFF);
  EXPECT_FALSE(notebook().InFlashMode());
  host().SendKeyboardCommand(KbcCmdDisableKeyboard);
  EXPECT_FALSE(notebook().KeyboardEnabled()) << "the keyboard controller is still there";
}

TEST_F(FaultsTest, EcStopsTakingBytesAfterItsLastCommandWrite) {
  sim::NotebookConfig config;
  config.faults.ecStopsAfterCommandWrites = 2;
  Boot(config);  // the first write: 0xDC
  host().Start();  // the second write, still taken
  EXPECT_EQ(notebook().In(sim::kDefaultEcCommandPort) & EcStatusInputFull, EcStatusInputFull);
  // Written without the usual wait, which could not succeed now that the EC has stopped taking
  // bytes.
  notebook().Out(sim::kDefaultEcCommandPort, EcCmdRomChecksumEnd);
  // Ten simulated seconds tell an EC that has stopped from one that is slow.
  os::AdvanceVirtualClockUs(10000000);
  EXPECT_EQ(notebook().In(sim::kDefaultEcCommandPort) & EcStatusInputFull, EcStatusInputFull);
  EXPECT_TRUE(notebook().InFlashMode()) << "the end command was never taken";
}

TEST_F(FaultsTest, StuckBitsNeverProgramToZero) {
  sim::NotebookConfig config;
  config.faults.stuckBitAddress = 0x1235;
  config.faults.stuckBitMask = 0x81;
  BootUnprotected(config, 0xFF);
  // Programming 0x00 over 0xFF leaves just the stuck bits set, so 0x1235 ends as 0x81. The
  // neighbours on both sides must reach 0x00, which shows that the fault covers one address.
  host().PageProgram(0x1234, {0x00, 0x00, 0x00});
  const auto& flash = notebook().Flash();
  EXPECT_EQ(flash[0x1234], 0x00);
  EXPECT_EQ(flash[0x1235], 0x81);
  EXPECT_EQ(flash[0x1236], 0x00);
}

TEST_F(FaultsTest, UnerasableBankKeepsItsContents) {
  for (ChipModel model : {ChipModel::JedecFF, ChipModel::GenericJedec}) {
    SCOPED_TRACE(sim::ChipModelName(model));
    sim::NotebookConfig config;
    config.chip = model;
    config.faults.unerasableBank = 1;
    BootUnprotected(config, 0x00);
    // The two models take different opcodes for erasing a 64 KB block.
    const uint8_t opcode = model == ChipModel::JedecFF ? 0xD7 : 0xD8;
    host().Erase(opcode, 0x000000);
    // Erase expects the chip to become ready again, so the failing bank looks like a finished
    // erase to the host; only its contents, still 0x00, give it away.
    host().Erase(opcode, 0x010000);
    EXPECT_EQ(notebook().Flash()[0x000000], 0xFF);
    EXPECT_EQ(notebook().Flash()[0x010000], 0x00);
    EXPECT_TRUE(notebook().Violations().empty());
  }
}

TEST_F(FaultsTest, FlashStaysBusyAfterItsFirstErase) {
  sim::NotebookConfig config;
  config.faults.flashStaysBusy = true;
  BootUnprotected(config, 0x00);  // a status write still finishes
  host().WriteEnable();
  // Sent through Command, because Erase would also wait for ready and fail the test when the chip
  // stays busy.
  host().Command(0xD8, {0, 0, 0});
  os::AdvanceVirtualClockUs(60000000);
  EXPECT_EQ(host().ReadStatus() & SpiStatusBusy, SpiStatusBusy);
}

}  // namespace
}  // namespace simtest

// The EC copies bytes of its own image (its version) into EC space and BRAM each time it
// starts its firmware, so a flash changes what the host reads afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "notebook_fixture.h"
#include "protocol/ec_channel.h"

namespace simtest {
namespace {

class FirmwareStartCopyTest : public NotebookTest {
 protected:
  // Each copy gives the target, the offset in the image, the byte count and the first index in the
  // target. EC space starts with 01 0A, so that a later copy from the image can be told from what
  // was there before.
  static sim::NotebookConfig VersionCopies() {
    sim::NotebookConfig config;
    config.ecSpace[0xA0] = 0x01;
    config.ecSpace[0xA1] = 0x0A;
    config.firmwareStartCopies = {
        {sim::CopyTarget::EcSpace, 0x1F000, 2, 0xA0},
        {sim::CopyTarget::BramBank1, 0x1F010, 3, 0xFE},  // wraps to index 0x00
    };
    return config;
  }
  // Address plus count must stay inside EC space; nothing here wraps or checks it.
  std::vector<uint8_t> EcSpaceAt(uint8_t address, size_t count) {
    const auto first = notebook().EcSpace().begin() + address;
    return std::vector<uint8_t>(first, first + count);
  }
  // Takes separate indices because a copy that wraps is not contiguous: three bytes from 0xFE land
  // at 0xFE, 0xFF and 0x00.
  std::vector<uint8_t> Bram1(std::initializer_list<uint8_t> indices) {
    std::vector<uint8_t> bytes;
    for (uint8_t index : indices) bytes.push_back(notebook().Bram(1)[index]);
    return bytes;
  }
};

TEST_F(FirmwareStartCopyTest, LeavingFlashModeCopiesFromTheNewImage) {
  Boot(VersionCopies());
  std::vector<uint8_t>& flash = notebook().Flash();
  // Written directly into the array in place of erase and program commands; EC space must not
  // follow until the firmware starts.
  std::copy_n(std::vector<uint8_t>{0x01, 0x0B}.begin(), 2, flash.begin() + 0x1F000);
  std::copy_n(std::vector<uint8_t>{'V', '2', '0'}.begin(), 3, flash.begin() + 0x1F010);
  EXPECT_EQ(EcSpaceAt(0xA0, 2), std::vector<uint8_t>({0x01, 0x0A})) << "still the running firmware's";

  std::vector<uint8_t> seenByExitHandler;
  // The handler takes its own snapshot, which proves the order: the copies are finished by the
  // time it is called, not merely by the time SendEnd is over.
  notebook().SetFlashModeExitHandler([&] { seenByExitHandler = EcSpaceAt(0xA0, 2); });
  host().SendEnd(notebook().Config().flashEndCommand);
  EXPECT_EQ(EcSpaceAt(0xA0, 2), std::vector<uint8_t>({0x01, 0x0B}));
  EXPECT_EQ(Bram1({0xFE, 0xFF, 0x00}), std::vector<uint8_t>({'V', '2', '0'}));
  EXPECT_EQ(seenByExitHandler, std::vector<uint8_t>({0x01, 0x0B})) << "the firmware has started before";
  EXPECT_EQ(EcSpaceAt(0xA2, 1), std::vector<uint8_t>{0x00}) << "nothing beyond the count";
}

TEST_F(FirmwareStartCopyTest, FlashModeRefusedOrNeverLeftCopiesNothing) {
  sim::NotebookConfig config = VersionCopies();
  // The EC answers the entry command with 0x55 instead of the flash-mode acknowledgement, and
  // flash mode is not entered.
  config.faults.ackOverride = 0x55;
  Boot(config, false);
  EXPECT_EQ(host().EnterFlashMode(), 0x55);
  // Differs from the 0x01 in EC space, so a copy made by mistake would show.
  notebook().Flash()[0x1F000] = 0x02;
  host().SendEnd(EcCmdRomChecksumEnd);
  EXPECT_EQ(EcSpaceAt(0xA0, 2), std::vector<uint8_t>({0x01, 0x0A}));
}

}  // namespace
}  // namespace simtest

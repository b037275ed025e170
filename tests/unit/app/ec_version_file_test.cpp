// What shutdown leaves in EC_version.txt after the version readouts of a run, on the
// simulated notebook: a deployment script reads it as the running firmware's version.
#include <gtest/gtest.h>

#include "app_sim_fixture.h"
#include "flasher/app/ec_version_reader.h"
#include "platform/forms/application.h"

namespace {

class EcVersionFileTest : public AppOnSimulatorTest {
 protected:
  // The readout of the start-up, then the window's shutdown, which reads again and writes
  // the file.
  std::string ReadAtStartupAndShutDown() {
    ShowEcVersion(form());
    forms::App().DestroyMainForm();
    return ReadFile("EC_version.txt");
  }
};

// The EC stops answering once it has taken the given number of EC-space read commands:
// the file holds the last version read before that, or the label's design text.
TEST_F(EcVersionFileTest, EcThatStopsAnsweringLeavesTheLastVersionReadBeforeIt) {
  struct Case {
    int readsTaken;
    const char* file;
  };
  const Case cases[] = {
      {0, "00000\r\n"},  // during the first byte at start-up
      {1, "00000\r\n"},  // during the second byte at start-up
      {2, "1.10\r\n"},   // during the first byte at shutdown
      {3, "1.10\r\n"},   // during the second byte at shutdown
  };
  for (const Case& c : cases) {
    NewWindow();
    BootEcSpaceVersionUntilTheEcStops(c.readsTaken + 1);
    EXPECT_EQ(ReadAtStartupAndShutDown(), c.file) << c.readsTaken << " reads taken";
  }
}

// A BRAM byte of 0 is a NUL in the version text: the file holds the text up to it. A byte
// 0x0A is a line feed, which the text-mode write turns into carriage return and line feed.
TEST_F(EcVersionFileTest, BramVersionWithAZeroOrLineFeedByteIsWrittenAsTextModeWritesIt) {
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t readBytes;
    int32_t hexDisplay;
    const char* file;
  };
  const Case cases[] = {
      {{0x56, 0x31, 0x00, 0x30, 0x37}, 1, 0, "V 1 \r\n"},
      {{0x03, 0x00}, 0, 1, "3\r\n"},
      {{0x03, 0x00}, 0, 0, "3.0\r\n"},
      {{0x56, 0x0A, 0x31, 0x00}, 1, 0, "V \r\n 1 \r\n"},
  };
  for (const Case& c : cases) {
    NewWindow();
    sim::NotebookConfig config;
    for (size_t k = 0; k < c.bytes.size(); ++k) config.superIo.bram[0][0x40 + k] = c.bytes[k];
    Boot(config);
    form().UiSettings.FwVersionShow = 1;
    form().UiSettings.ReadMethod = true;
    form().UiSettings.BramStartIndex = 0x40;
    form().UiSettings.ReadBytes = c.readBytes;
    form().UiSettings.HexDisplay = c.hexDisplay;
    EXPECT_EQ(ReadAtStartupAndShutDown(), c.file) << c.bytes.size() << " bytes, hex " << c.hexDisplay;
  }
}

}  // namespace

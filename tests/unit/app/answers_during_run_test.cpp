// The window keeps answering during a flash run: every wait and pause of the run lets it
// answer what the system and other programs send it, at least every 100 ms, and nothing
// sent to it then starts anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app_sim_fixture.h"
#include "platform/forms/application.h"
#include "platform/os/clock.h"
#include "protocol/kbc8042.h"
#include "tests/unit/sample_image.h"

namespace {

constexpr uint64_t kLongestSilenceUs = 100'000;

class AnswersDuringRunTest : public AppOnSimulatorTest {
 protected:
  // A one-bank image loaded on a machine whose flash is slow, so the run lasts seconds.
  void LoadImageOnSlowFlash() {
    sim::NotebookConfig config;
    config.faults.slowFlash = true;
    Boot(config);
    form().UiSettings.FlashEndCmd = Notebook().Config().flashEndCommand;
    const std::vector<uint8_t> image = SampleImage(0x10000, 7);
    WriteFile("image.bin", std::string(image.begin(), image.end()));
    backend.AnswerOpenDialog(std::filesystem::absolute("image.bin").wstring());
    backend.Click(*form().Btn_loadFILE);
  }

  // Every conversation with the EC in flash mode starts with the keyboard turned off.
  int KeyboardTurnedOff() {
    const std::vector<sim::PortEvent> trace = TakeTrace();
    return static_cast<int>(
        std::count(trace.begin(), trace.end(), sim::PortEvent{true, KbcCommandPort, KbcCmdDisableKeyboard}));
  }
};

TEST_F(AnswersDuringRunTest, TheWindowAnswersAtLeastEvery100msOfTheRun) {
  LoadImageOnSlowFlash();
  std::vector<uint64_t> moments;
  backend.onAnswerWhileWaiting = [&] { moments.push_back(os::VirtualClockUs()); };
  const uint64_t start = os::VirtualClockUs();
  backend.Click(*form().Btn_Flash);
  const uint64_t end = os::VirtualClockUs();

  ASSERT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
  ASSERT_GT(end - start, 2'000'000u) << "the run must last long enough to show";
  moments.insert(moments.begin(), start);
  moments.push_back(end);
  uint64_t longest = 0;
  for (size_t i = 1; i < moments.size(); ++i) longest = std::max(longest, moments[i] - moments[i - 1]);
  EXPECT_LE(longest, kLongestSilenceUs) << moments.size() - 2 << " answers in " << end - start << " us";
}

TEST_F(AnswersDuringRunTest, ClicksAndClosesSentDuringTheRunDoNothing) {
  LoadImageOnSlowFlash();
  const int heightBefore = form().Height();
  TakeTrace();
  int refused = 0;
  int sent = 0;
  backend.onAnswerWhileWaiting = [&] {
    ++sent;
    // The flash checksum tool would start a flash-mode conversation inside the run.
    refused += !backend.Click(*form().Btn_get_checksun_ROM);
    refused += !backend.DoubleClick(*form().Lbl_status);
    refused += !backend.Close();
  };
  backend.Click(*form().Btn_Flash);
  backend.onAnswerWhileWaiting = nullptr;

  ASSERT_GT(sent, 0);
  EXPECT_EQ(refused, 3 * sent);
  EXPECT_EQ(form().Lbl_status->Caption(), L"CheckSum OK!!");
  EXPECT_EQ(KeyboardTurnedOff(), 1) << "no second conversation with the EC";
  EXPECT_EQ(form().Lbl_ROM_check->Caption(), L"0000");
  EXPECT_EQ(form().Height(), heightBefore) << "the status label's double click opens the tall window";
  EXPECT_FALSE(forms::App().QuitRequested());
  EXPECT_TRUE(Notebook().Violations().empty());

  EXPECT_TRUE(backend.Close()) << "after the run the window closes";
}

}  // namespace

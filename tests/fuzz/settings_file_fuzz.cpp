// Any bytes as uiset.ini: loading and saving never crash or read past a buffer; a load
// that stopped at a bad value leaves the file as it was; a completed load saves a file
// that loads back to the same settings (the name at most 41 characters, up to a line feed)
// and, when the name was not cut, saves to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "flasher/app/Unit1.h"
#include "flasher/app/settings_file.h"
#include "platform/forms/application.h"
#include "platform/forms/error.h"
#include "platform/forms/headless/headless_backend.h"

namespace {

constexpr size_t kSavedNameLimit = 41;

forms::HeadlessBackend gBackend;
std::filesystem::path gFolder;

void NewWindow() {
  forms::gForms = forms::FormsGlobals{};
  gSettingsFile = SettingsFileState{};
  forms::UseBackend(&gBackend);
  gBackend.ClearRecord();
  forms::App().CreateForm(&Form1);
}

bool Load() {
  try {
    LoadSettings(*Form1);
  } catch (const forms::ConversionError&) {
    return false;
  }
  return true;
}

std::string ReadSettingsFile() {
  std::ifstream in("uiset.ini", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Same(const UiSettingsRecord& a, const UiSettingsRecord& b) {
  return a.AcpiPort == b.AcpiPort && a.FwVersionShow == b.FwVersionShow && a.ReadMethod == b.ReadMethod &&
         a.Io == b.Io && a.BramBank == b.BramBank && a.ReadBytes == b.ReadBytes &&
         a.BramStartIndex == b.BramStartIndex && a.FlashEndCmd == b.FlashEndCmd && a.HexDisplay == b.HexDisplay &&
         a.WarringShow == b.WarringShow && a.AutoFlash == b.AutoFlash && a.SilentRun == b.SilentRun &&
         a.BinName == b.BinName;
}

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "settings file fuzz: %s\n", what);
  std::abort();
}

}  // namespace

// The settings file is always "uiset.ini" in the current directory: work in a folder of our own.
// Corpus folders given on the command line must therefore be absolute paths.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gFolder = std::filesystem::temp_directory_path() / ("kf-settings-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(gFolder);
  std::filesystem::current_path(gFolder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(gFolder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream("uiset.ini", std::ios::binary) << input;

  NewWindow();
  const bool completed = Load();
  const UiSettingsRecord first = Form1->UiSettings;
  SaveSettings(*Form1);
  const std::string saved = ReadSettingsFile();
  if (!completed) {
    Require(saved == input, "a load that stopped part-way changed the file");
    return 0;
  }

  // A line holds 49 characters, so "BinName=" leaves room for 41 of the name; a shorter
  // key in the user's file let a longer name through, which comes back cut. A line feed in
  // the name is written with its carriage return, where the value then ends.
  UiSettingsRecord expected = first;
  const size_t lineFeed = first.BinName.find(L'\n');
  expected.BinName = expected.BinName.substr(0, std::min(kSavedNameLimit, lineFeed));
  NewWindow();
  Require(Load(), "a saved file does not load");
  Require(Same(Form1->UiSettings, expected), "a saved file loads to other settings");
  SaveSettings(*Form1);
  if (expected.BinName == first.BinName) {
    Require(ReadSettingsFile() == saved, "a saved file does not save to the same bytes");
  }
  return 0;
}

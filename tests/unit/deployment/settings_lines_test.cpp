// The launcher reads its BinName back as the flasher will read it: by position, so a file
// the profile writer added a second "[Info]" to, or whose lines do not fall where the
// flasher expects them, shows the name the flasher would really take.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "deployment/settings_lines.h"

namespace {

const std::string kValues =
    "ACPI PORT=0x3F0\r\nFW VERSION SHOW=1\r\nHEX DISPLAY=1\r\nRead Method=0\r\nIO=0\r\nBRAM BANK=0\r\n"
    "Read BYTES=0\r\nBRAM Start index=0xA0\r\nFlashEnd CMD=0xFE\r\nAutoFlash=1\r\nWarring Show=0\r\nSilentRun=1\r\n";

std::string NameOnBinNameLine(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return "<no file>";
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Read twice: the read starts at the file's start wherever the file stood.
  SettingValueOnLine(file, 3);
  const std::string name = SettingValueOnLine(file, SettingsBinNameLine);
  std::fclose(file);
  return name;
}

TEST(SettingsLinesTest, TheBinNameLineGivesWhatTheFlasherWouldFlash) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {"the kit's file, the name replaced in place", "[Info]\r\n" + kValues + "BinName=R342\r\nEND", "R342"},
      {"any first line is skipped", "[Other]\r\n" + kValues + "BinName=R342\r\nEND", "R342"},
      {"a second section added at the end is never read",
       "[Setup]\r\n" + kValues + "BinName=R341\r\nEND\r\n[Info]\r\nBinName=R342\r\n", "R341"},
      {"bytes before the bracket, the name added after the file",
       "\xEF\xBB\xBF[Info]\r\n" + kValues + "BinName=R341\r\nEND\r\n[Info]\r\nBinName=R342\r\n", "R341"},
      {"a line before [Info] moves every value down one", "\r\n[Info]\r\n" + kValues + "BinName=R342\r\n", "1"},
      {"a line over 49 characters is read in two parts",
       "[Info]\r\nACPI PORT=0x3F0" + std::string(40, ' ') + "\r\n" + kValues.substr(kValues.find("FW")) +
           "BinName=R342\r\n",
       "1"},
      {"line feeds alone stay in the value", "[Info]\n" + kValues + "BinName=R342\nEND", "R342\n"},
      {"a file short of the line", "[Info]\r\nACPI PORT=0x3F0\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameOnBinNameLine(c.bytes), c.expected) << c.name;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "launcher/kit_paths.h"
#include "launcher/launch_command_line.h"

namespace {

TEST(LaunchCommandLine, QuotesThePathAndAppendsTheParameterAfterOneSpace) {
  // The flasher's parameter is a single blank, so its command line ends in two.
  EXPECT_EQ(LaunchCommandLine("C:\\Update Kit\\KorrinFlash.exe", " "), "\"C:\\Update Kit\\KorrinFlash.exe\"  ");
  EXPECT_EQ(LaunchCommandLine("C:\\kit\\KorrinFlash.exe", "/auto"), "\"C:\\kit\\KorrinFlash.exe\" /auto");
  EXPECT_EQ(LaunchCommandLine("C:\\kit\\KorrinFlash.exe", ""), "\"C:\\kit\\KorrinFlash.exe\"");
}

TEST(KitPaths, TheKitDirectoryEndsWithTheModulePathsLastBackslash) {
  EXPECT_EQ(KitDirectoryOf("C:\\Update Kit\\v1.0\\Quillon.exe"), "C:\\Update Kit\\v1.0\\");
  EXPECT_EQ(KitDirectoryOf("C:\\Quillon.exe"), "C:\\");
  EXPECT_EQ(KitDirectoryOf("Quillon.exe"), "");
  EXPECT_EQ(SettingsPath("C:\\kit\\"), "C:\\kit\\uiset.ini");
  EXPECT_EQ(FlasherPath("C:\\kit\\"), "C:\\kit\\KorrinFlash.exe");
}

// The flasher's command line is the tighter limit: quotes, "KorrinFlash.exe", two blanks
// and the terminator leave 240 characters of its 260 for the directory.
TEST(KitPaths, ADirectoryFitsWhileTheFlashersCommandLineFitsItsBuffer) {
  const std::string prefix = "C:\\";
  const auto directoryOfLength = [&](size_t length) { return prefix + std::string(length - prefix.size() - 1, 'k') + "\\"; };
  EXPECT_TRUE(KitDirectoryFits(directoryOfLength(240)));
  EXPECT_EQ(LaunchCommandLine(FlasherPath(directoryOfLength(240)), FlasherParameters).size(), CommandLineBufferSize - 1);
  EXPECT_FALSE(KitDirectoryFits(directoryOfLength(241)));
  EXPECT_FALSE(KitDirectoryFits(directoryOfLength(300)));
  EXPECT_TRUE(KitDirectoryFits("C:\\Update Kit\\"));
}

}  // namespace

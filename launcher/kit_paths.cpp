/*
 * Forms the kit's paths by plain joining, which works because KitDirectoryOf keeps the final
 * backslash: "C:\Kit\a.exe" gives "C:\Kit\".
 */
#include "launcher/kit_paths.h"

#include "launcher/launch_command_line.h"

std::string KitDirectory;

std::string KitDirectoryOf(const std::string& modulePath) {
  const size_t lastBackslash = modulePath.rfind('\\');
  if (lastBackslash == std::string::npos) return std::string();
  return modulePath.substr(0, lastBackslash + 1);
}

bool KitDirectoryFits(const std::string& kitDirectory) {
  // Strictly less, to leave room for the terminator. The command line is the tighter limit: it
  // adds 19 characters to the directory, which may thus have at most 240.
  return SettingsPath(kitDirectory).size() < SettingsPathBufferSize &&
         LaunchCommandLine(FlasherPath(kitDirectory), FlasherParameters).size() < CommandLineBufferSize;
}

std::string SettingsPath(const std::string& kitDirectory) { return kitDirectory + SettingsFileName; }

std::string FlasherPath(const std::string& kitDirectory) { return kitDirectory + FlasherFileName; }

#pragma once
// The paths the launcher forms from its own directory, and the limits they must keep:
// the ANSI file and process calls it makes take paths of at most these sizes, terminator
// included.
#include <cstddef>
#include <string>

constexpr size_t ModulePathBufferSize = 512;
constexpr size_t SettingsPathBufferSize = 256;
constexpr size_t CommandLineBufferSize = 260;

constexpr const char* SettingsFileName = "uiset.ini";
constexpr const char* FlasherFileName = "KorrinFlash.exe";
// The flasher reads no command line; this is the parameter text it is started with.
constexpr const char* FlasherParameters = " ";

// The launcher's own directory, ending with a backslash: the current directory of the
// launcher and of the flasher it starts, and the home of flash.dll and uiset.ini.
extern std::string KitDirectory;

// The module path up to and including its last backslash; empty without one.
std::string KitDirectoryOf(const std::string& modulePath);

// True when the settings path and the flasher's command line formed from this directory
// fit their buffers; a longer directory must be refused before anything is done with it.
bool KitDirectoryFits(const std::string& kitDirectory);

std::string SettingsPath(const std::string& kitDirectory);
std::string FlasherPath(const std::string& kitDirectory);

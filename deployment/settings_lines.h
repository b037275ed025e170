#pragma once
// uiset.ini as the flasher reads it: by position, not by key. The first line is skipped
// whatever it says; each read after it takes one line of at most 49 characters and gives
// the text after its last "=" up to a carriage return. The launcher reads its own write
// back this way, so that it starts the flasher only on the image the flasher will read.
#include <cstdio>
#include <string>

// The read that gives BinName, counting the skipped first line as the first.
constexpr int SettingsBinNameLine = 14;

// Skips the first line up to and with its line feed; a file that starts with an empty line
// keeps that line feed for the first value.
void SkipFirstSettingsLine(std::FILE* file);

// The next value of the open settings file; empty at its end.
std::string ReadSettingValue(std::FILE* file);

// The value the flasher takes from read `line` (2 and up) of the file, read from its start.
std::string SettingValueOnLine(std::FILE* file, int line);

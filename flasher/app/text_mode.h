#pragma once
// The files the flasher writes in text mode, as bytes: the same on every platform.
#include <string>

// What a text-mode write of `text` puts in the file: every line feed becomes carriage
// return and line feed, also one inside a value.
std::string TextModeBytes(const std::string& text);

#pragma once
// The one-line files the flasher leaves for whoever started it. Each is written through a
// temporary file in the same folder and renamed over the old one (platform/os/file_write.h):
// a write that fails leaves the old file as it was.
#include <string>

// "PASS" or "Fail" in Flash_log.txt; false when the file cannot be written.
bool WriteFlashLog(bool passed);

// Removes Flash_log.txt, so that the result of an earlier run cannot pass for this one's;
// false when a Flash_log.txt is still there.
bool RemoveFlashLog();

// The first 10 bytes of the version text (as NarrowText gives it) in EC_version.txt;
// false when the file cannot be written.
bool WriteEcVersionFile(const std::wstring& versionText);

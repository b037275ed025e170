#pragma once
// The one-line files the flasher leaves for whoever started it.
#include <string>

// "PASS" or "Fail" in Flash_log.txt; false when the file cannot be opened.
bool WriteFlashLog(bool passed);

// Removes Flash_log.txt, so that the result of an earlier run cannot pass for this one's.
void RemoveFlashLog();

// The first 10 bytes of the version text (as NarrowText gives it) in EC_version.txt;
// nothing when the file cannot be opened.
void WriteEcVersionFile(const std::wstring& versionText);

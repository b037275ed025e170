#pragma once
// The running EC firmware's version, from the Super I/O's BRAM or from the EC's ACPI
// address space, as the short text the window shows.
#include <cstdint>
#include <optional>
#include <string>

class TForm1;

// count bytes from BRAM from index first on (indices wrap at 0xFF).
std::wstring FormatBramVersion(int32_t first, int32_t count, bool hexadecimal);

// True when an EC takes the probe command on the ACPI EC ports within 0.03 s.
bool AcpiEcProbe();

// One byte (count setting 1) or two from EC space over the EC channel ports; nullopt when
// the EC stopped answering during the read, whose bytes then say nothing about it.
std::optional<std::wstring> ReadEcSpaceVersion(int32_t hexadecimal, uint8_t address, int32_t countSetting);

// Reads the version as the window's settings say and shows it in Lbl_FW_ver. A version
// that could not be read leaves the label as it was and says why.
void ShowEcVersion(TForm1& window);

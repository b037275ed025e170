#pragma once
// The running EC firmware's version, from the Super I/O's BRAM or from the EC's ACPI
// address space, as the short text the window shows.
#include <cstdint>
#include <optional>
#include <string>

class TForm1;
struct UiSettingsRecord;

// count bytes from BRAM from index first on (indices wrap at 0xFF).
std::wstring FormatBramVersion(int32_t first, int32_t count, bool hexadecimal);

// True when an EC takes the probe command on the ACPI EC ports within 0.03 s.
bool AcpiEcProbe();

// One byte (count setting 1) or two from EC space over the EC channel ports; nullopt when
// the EC stopped answering during the read, whose bytes then say nothing about it.
std::optional<std::wstring> ReadEcSpaceVersion(int32_t hexadecimal, uint8_t address, int32_t countSetting);

// The version as the settings' place and form say (ReadMethod, ReadBytes, BramStartIndex,
// HexDisplay), whatever FwVersionShow says. nullopt when it could not be read: no port
// library, no EC on the ACPI ports (said in a box), or an EC time-out (said as a status).
std::optional<std::wstring> ReadEcVersion(const UiSettingsRecord& settings);

// With the readout on (FwVersionShow 1 or 2), reads the version and shows it in Lbl_FW_ver. A version
// that could not be read leaves the label as it was and says why.
void ShowEcVersion(TForm1& window);

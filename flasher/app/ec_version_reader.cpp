#include "flasher/app/ec_version_reader.h"

#include <cstdio>

#include "flasher/app/Unit1.h"
#include "flasher/app/super_io_config.h"
#include "flasher/engine/ec_flash_channel.h"
#include "flasher/engine/port_access.h"
#include "flasher/engine/run_failure.h"
#include "flasher/engine/timed_status_poll.h"
#include "platform/forms/ansi_text.h"
#include "platform/forms/message_box.h"
#include "protocol/acpi_ec.h"
#include "protocol/ec_channel.h"

namespace {

constexpr uint32_t kAcpiProbeLimitMs = 30;

std::wstring Format(const char* format, unsigned first, unsigned second = 0) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, first, second);
  return forms::AnsiToWide(buffer);
}

std::wstring AnsiChar(int32_t byte) { return forms::AnsiToWide(std::string(1, static_cast<char>(byte))); }

uint8_t ReadEcSpaceByte(uint8_t address) {
  EcSendCommand(EcCmdReadEcSpace);
  EcSendData(address);
  return EcReadData();
}

}  // namespace

std::wstring FormatBramVersion(int32_t first, int32_t count, bool hexadecimal) {
  int32_t bytes[5] = {};
  for (int32_t k = 0; k < count && k < 5; ++k) {
    // Only the low 8 bits of the index reach the port: unsigned, a start near the top of
    // the int range wraps there like any other.
    bytes[k] = BramReadByte(static_cast<uint8_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(k)));
  }
  if (count == 5) {
    std::wstring text = AnsiChar(bytes[0]);
    for (int k = 1; k < 5; ++k) text += L" " + AnsiChar(bytes[k]);
    return text;
  }
  if (hexadecimal) return Format("%u", static_cast<unsigned>(bytes[0])) + AnsiChar(bytes[1]);
  return Format("%u.%u", static_cast<unsigned>(bytes[0]), static_cast<unsigned>(bytes[1]));
}

bool AcpiEcProbe() {
  const EcChannelState saved = gEcChannel;
  gEcChannel.StatusPort = AcpiEcCommandPort;
  gEcChannel.CommandPort = AcpiEcCommandPort;
  gEcChannel.DataPort = AcpiEcDataPort;
  TimedStatusPoll(AcpiEcCommandPort, EcStatusInputFull, BitState::Clear, kAcpiProbeLimitMs);
  PortWrite8(AcpiEcCommandPort, AcpiEcProbeCommand);
  const bool taken = TimedStatusPoll(AcpiEcCommandPort, EcStatusInputFull, BitState::Clear, kAcpiProbeLimitMs);
  gEcChannel = saved;
  return taken;
}

std::optional<std::wstring> ReadEcSpaceVersion(int32_t hexadecimal, uint8_t address, int32_t countSetting) {
  // Each readout is a run scope of its own: an earlier time-out belongs to an earlier run.
  const RunFailureScope failures;
  const unsigned b0 = ReadEcSpaceByte(address);
  std::wstring text;
  if (countSetting == 1) {
    text = Format(hexadecimal != 0 ? "%X" : "%u", b0);
  } else {
    const unsigned b1 = ReadEcSpaceByte(static_cast<uint8_t>(address + 1));
    text = Format(hexadecimal != 0 ? "%u.%02X" : "%u.%u", b0, b1);
  }
  // An EC that stopped answering reads 0xFF: no version of it.
  if (EcStoppedAnswering()) return std::nullopt;
  return text;
}

std::optional<std::wstring> ReadEcVersion(const UiSettingsRecord& settings) {
  // Without the port library there is nothing to read.
  if (!gPortAccess.PortDriverOpen) return std::nullopt;
  if (!settings.ReadMethod) {
    if (!AcpiEcProbe()) {
      forms::ShowMessage(L"ACPI port Ack Fail!!PLS Check & OPEN!!");
      return std::nullopt;
    }
    const std::optional<std::wstring> version = ReadEcSpaceVersion(
        settings.HexDisplay, static_cast<uint8_t>(settings.BramStartIndex), settings.ReadBytes);
    if (!version) ReportStatus(EcTimeoutText);
    return version;
  }
  const int32_t count = settings.ReadBytes == 0 || settings.ReadBytes == 2 ? 2 : 5;
  return FormatBramVersion(settings.BramStartIndex, count, settings.HexDisplay != 0);
}

void ShowEcVersion(TForm1& window) {
  const UiSettingsRecord& settings = window.UiSettings;
  if (settings.FwVersionShow != 1 && settings.FwVersionShow != 2) return;
  // A version that could not be read leaves the label's text.
  if (const std::optional<std::wstring> version = ReadEcVersion(settings)) window.Lbl_FW_ver->SetCaption(*version);
}

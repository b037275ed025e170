#include "deployment/modes/running_version.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "deployment/exit_codes.h"
#include "deployment/modes/switches.h"
#include "deployment/settings_lines.h"
#include "platform/forms/ansi_text.h"
#include "platform/forms/int_conversion.h"
#include "platform/os/program_files.h"

std::optional<std::string> ReadRunningVersion(LauncherProgram& launcher, std::string* whyNotRead) {
  std::string why;
  std::optional<std::string> label;
  // The readout's block goes where the tool asked for the log too.
  const std::wstring version(VersionSwitch, VersionSwitch + std::char_traits<char>::length(VersionSwitch));
  const LauncherProgram::ProgramRun run = launcher.RunFlasherQuietlyToEnd(version + PassedOnSwitches(RequestedSwitches()));
  const std::string readout = launcher.FlasherName() + " " + VersionSwitch;
  if (!run.ended) {
    why = readout + " could not be started or waited for, system error " + std::to_string(run.value);
  } else if (run.value != ExitCodeDone) {
    why = readout + " ended with " + std::to_string(run.value);
  } else {
    label = launcher.VersionFileLine();
    if (!label) why = "EC_version.txt could not be read";
    if (label && label->empty()) {
      label.reset();
      why = "EC_version.txt is empty";
    }
  }
  if (whyNotRead != nullptr) *whyNotRead = why;
  return label;
}

namespace {

// The settings' reads that give the readout's form, counting the first line as the first.
constexpr int kHexDisplayLine = 4;
constexpr int kReadMethodLine = 5;
constexpr int kReadBytesLine = 8;

// An integer as the flasher takes it, with the toolkit's conversion of its settings file.
std::optional<long> IntegerOf(const std::string& text) {
  int32_t value = 0;
  if (!forms::TryStrToInt(forms::AnsiToWide(text), &value)) return std::nullopt;
  return value;
}

// A byte's number as the readout writes it: 1 to 3 decimal digits, or exactly two uppercase
// hexadecimal ones.
std::optional<unsigned> ByteOf(const std::string& text, bool hexadecimal) {
  const bool fits = hexadecimal ? text.size() == 2 : !text.empty() && text.size() <= 3;
  if (!fits) return std::nullopt;
  for (const char c : text) {
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) || (hexadecimal && c >= 'A' && c <= 'F');
    if (!digit) return std::nullopt;
  }
  const unsigned value = static_cast<unsigned>(std::stoul(text, nullptr, hexadecimal ? 16 : 10));
  if (value > 255) return std::nullopt;
  return value;
}

std::optional<std::pair<unsigned, unsigned>> NumbersOf(const std::string& label, VersionForm form) {
  const size_t dot = label.find('.');
  if (form == VersionForm::Unordered || dot == std::string::npos) return std::nullopt;
  const std::optional<unsigned> major = ByteOf(label.substr(0, dot), false);
  const std::optional<unsigned> minor = ByteOf(label.substr(dot + 1), form == VersionForm::HexMinor);
  if (!major || !minor) return std::nullopt;
  return std::make_pair(*major, *minor);
}

VersionOrder Order(const std::optional<std::string>& running, const std::optional<std::string>& target) {
  if (!running || !target) return VersionOrder::Different;
  return CompareVersionLabels(*running, *target, KitVersionForm());
}

}  // namespace

VersionForm VersionFormOf(const std::string& hexDisplay, const std::string& readMethod, const std::string& readBytes) {
  const std::optional<long> hex = IntegerOf(hexDisplay);
  const std::optional<long> method = IntegerOf(readMethod);
  const std::optional<long> bytes = IntegerOf(readBytes);
  if (!hex || !method || !bytes) return VersionForm::Unordered;
  if (*method == 0) {
    // The EC space: one byte as one number, two as "major.minor".
    if (*bytes == 1) return VersionForm::Unordered;
    return *hex != 0 ? VersionForm::HexMinor : VersionForm::DecimalMinor;
  }
  // The BRAM: two bytes as "major.minor", in hexadecimal display a number and a character;
  // otherwise five characters.
  if (*bytes != 0 && *bytes != 2) return VersionForm::Unordered;
  return *hex != 0 ? VersionForm::Unordered : VersionForm::DecimalMinor;
}

VersionForm KitVersionForm() {
  std::FILE* file = os::OpenFile(os::ProgramFolder() / "uiset.ini", "rb");
  if (file == nullptr) return VersionForm::Unordered;
  const std::string hex = SettingValueOnLine(file, kHexDisplayLine);
  const std::string method = SettingValueOnLine(file, kReadMethodLine);
  const std::string bytes = SettingValueOnLine(file, kReadBytesLine);
  std::fclose(file);
  return VersionFormOf(hex, method, bytes);
}

VersionOrder CompareVersionLabels(const std::string& first, const std::string& second, VersionForm form) {
  const auto a = NumbersOf(first, form);
  const auto b = NumbersOf(second, form);
  if (!a || !b) return first == second ? VersionOrder::Same : VersionOrder::Different;
  if (*a < *b) return VersionOrder::Older;
  return *a == *b ? VersionOrder::Same : VersionOrder::Newer;
}

bool RunsTargetVersion(const std::optional<std::string>& running, const std::optional<std::string>& target) {
  return Order(running, target) == VersionOrder::Same;
}

bool RunsNewerVersion(const std::optional<std::string>& running, const std::optional<std::string>& target) {
  return Order(running, target) == VersionOrder::Newer;
}

std::string VersionText(const std::optional<std::string>& version) { return version ? *version : "not read"; }

#include "deployment/modes/update_confirmation.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "deployment/exit_codes.h"
#include "deployment/modes/running_version.h"
#include "platform/os/clock.h"
#include "platform/os/program_files.h"
#include "platform/os/sha256.h"

namespace {

bool Succeeded(int exitCode) { return exitCode == ExitCodeDone || exitCode == ExitCodeDoneRestart; }

RecordedImage ChosenImage(const LauncherProgram& launcher) {
  const std::string image = launcher.ChosenImage();
  return {image + ".Bin", KitImageSha256(image), os::LocalTimeIso8601()};
}

}  // namespace

std::string KitImageSha256(const std::string& image) {
  std::ifstream in(os::ProgramFolder() / (image + ".Bin"), std::ios::binary);
  if (!in) return "";
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return "";
  return os::Sha256Hex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool VerifiedButNotConfirmedBefore(const MachineRecord& record, const std::string& sha256) {
  return !sha256.empty() && record.unconfirmed && record.unconfirmed->sha256 == sha256;
}

void RecordShownVersion(const LauncherProgram& launcher, const std::string& version) {
  RecordConfirmedUpdate(version, ChosenImage(launcher));
}

ConfirmedOutcome ConfirmUpdate(LauncherProgram& launcher, const std::optional<std::string>& target,
                               int flasherExitCode) {
  if (!Succeeded(flasherExitCode)) return {"", flasherExitCode, std::nullopt};
  // A flasher ended from outside mid-flash can end with any code: its record tells.
  if (UpdateMayBeUnfinished(ReadMachineRecord())) {
    return {"but the machine's record holds the update unfinished", ExitCodeFailedPartlyWritten, std::nullopt};
  }
  if (!target) return {"", flasherExitCode, std::nullopt};
  std::optional<std::string> shown;
  for (unsigned readout = 0; readout < ConfirmationReadouts; ++readout) {
    if (readout > 0) os::SleepMs(ConfirmationStepMs);
    shown = ReadRunningVersion(launcher);
    if (RunsTargetVersion(shown, target)) {
      RecordShownVersion(launcher, *shown);
      return {"", flasherExitCode, shown};
    }
  }
  RecordUnconfirmedUpdate(ChosenImage(launcher));
  return {"but the notebook shows version " + VersionText(shown) + ", not " + *target, ExitCodeNotConfirmed, shown};
}

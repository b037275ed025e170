#!/usr/bin/env bash
# What the launcher refuses, one row of the refusals table (scenario-lib.sh) per run: its
# message box with its caption and text (and, for a refusal before the dialog, no dialog
# behind it), its exit code, the flasher not started, uiset.ini as it was (unless it is the
# file that cannot be written), and a flash.dll lacking an export never called.
# Usage: refused.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... no-flash-dll|export-missing|no-update|kit-path-too-long|settings-not-writable
set -euo pipefail
refusal=${9:-}
source "$(dirname "$0")/scenario-lib.sh"
[ "$refusal" = kit-path-too-long ] && kit_folder=$kit_folder_too_long
scenario_begin "$@"

set_up_refusal "$refusal"
start_launcher
if [ "$refusal" = settings-not-writable ]; then
  drive window '#32770' '' click '#1000' box 1 wait-gone
else
  check_no_dialog_behind_box "$refusal_caption"
  drive box 1 wait-gone
fi

expect_box "$refusal_caption" "$refusal_text"
check_exit_code "$refusal_code"
check_transcript
check_flasher_not_started
[ "$refusal" = settings-not-writable ] || check_settings_unchanged
if [ "$refusal" = export-missing ] && [ -e "$kit_copy/bios-info-called" ]; then
  fail "the library lacking an export was called"
fi
scenario_end

#!/usr/bin/env bash
# A machine whose image the kit does not hold: the message alone (the dialog never shows),
# exit 12, nothing written or started.
# Usage: no-update.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

identify 3D42 KR2K 1609
start_launcher
check_no_dialog_behind_box Message
drive box 1 wait-gone

expect_box Message "You do not need to update firmware."
check_exit_code 12
check_transcript
check_settings_unchanged
check_flasher_not_started
scenario_end

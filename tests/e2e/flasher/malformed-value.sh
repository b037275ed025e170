#!/usr/bin/env bash
# A value in uiset.ini that is no integer (a trailing blank): the error box with the
# message and its full stop, the window comes up, and closing it leaves the user's file
# as it was.
# Usage: malformed-value.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

set_setting "FlashEnd CMD" "0xFE "
run_flasher box 1 window TForm1 '*' close wait-gone

expect_box KorrinFlash "'0xFE ' is not a valid integer value."
check_transcript
check_exit_code 0
check_settings_kept
check_no_file Flash_log.txt
check_flash_unchanged
scenario_end

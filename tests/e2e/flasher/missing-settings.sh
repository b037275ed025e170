#!/usr/bin/env bash
# No uiset.ini: the message, then the window ends through its message loop with exit 0,
# and no settings file is left behind.
# Usage: missing-settings.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

rm "$kit_dir/uiset.ini"
run_flasher box 1

expect_box KorrinFlash "ini Load fail,pls check uiset.ini!!"
check_transcript
check_exit_code 0
check_no_file uiset.ini
check_no_file Flash_log.txt
check_file EC_version.txt '00000\r\n'
check_flash_unchanged
check_machine_left_alone
scenario_end

#!/usr/bin/env bash
# An automatic flash whose image is missing: the message (the only window of a silent
# run), exit 1, the result file of an earlier run untouched, nothing flashed.
# Usage: missing-image.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

set_setting BinName R999
printf 'PASS\r\n' >"$kit_dir/Flash_log.txt"
run_flasher box 1

expect_box Korrin "Can't read Bin file!!"
check_transcript
check_exit_code 1
check_file Flash_log.txt 'PASS\r\n'
check_flash_unchanged
check_settings_kept
check_machine_left_alone
scenario_end

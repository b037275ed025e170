#!/usr/bin/env bash
# An automatic flash of a 192 KB image on a 64 KB part: refused once the chip is identified,
# before the first erase, so nothing wraps past the chip's end onto its first bank. Exit 1,
# "Fail", the flash as it was, flash mode ended and the keyboard back on.
# Usage: image-larger-than-chip.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

set_machine chip macronix-small-page
set_machine flash-size 0x10000
truncate -s 64K "$notebook_dir/flash.bin"
cp "$notebook_dir/flash.bin" "$scenario_dir/flash-before.bin"
set_setting BinName R372
run_flasher

check_transcript
check_exit_code 1
check_file Flash_log.txt 'Fail\r\n'
check_run_log "Mode: automatic silent" "Chip ID: C2 20 10 C2" "Banks: none erased" "Result: Fail" "Exit code: 1"
check_flash_unchanged
check_settings_kept
check_machine_state flash-mode=0 keyboard-enabled=1
scenario_end

#!/usr/bin/env bash
# An automatic flash whose image is past 2 GB (sparse: no disk), beyond what a 32-bit
# file position holds: its size is refused before the keyboard is turned off or the EC is
# asked anything. Exit 1, "Fail", no message, the flash as it was, the machine left alone.
# Usage: oversized-image.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

truncate -s 2049M "$kit_dir/R999.Bin"
set_setting BinName R999
run_flasher

check_transcript
check_exit_code 1
check_file Flash_log.txt 'Fail\r\n'
check_flash_unchanged
check_settings_kept
check_machine_left_alone
scenario_end

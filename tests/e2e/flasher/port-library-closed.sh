#!/usr/bin/env bash
# The port library's driver is not open (no simulated machine configured): the message on
# standard output without a line end, exit 1, no flash, and shutdown still writes
# uiset.ini as loaded and EC_version.txt with the label's design text.
# Usage: port-library-closed.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

unset KORRIN_SIM_MACHINE
run_flasher

check_transcript
check_exit_code 1
check_stdout 'Please Check Administrator or InpOut32.DLL !'
check_file EC_version.txt '00000\r\n'
check_no_file Flash_log.txt
check_settings_kept
check_flash_unchanged
scenario_end

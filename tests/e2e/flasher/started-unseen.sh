#!/usr/bin/env bash
# KorrinFlash.exe /unattended started as a deployment tool may start it, hidden or
# minimised without activation, so that its window is never activated: the flash still
# runs to its end, PASS and exit 0, with no box.
# Usage: started-unseen.sh KIT DRIVER WORK ARTIFACTS NAME START_SHOWN hide|minimised-no-activate
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
starter=$6 show=$7

flasher_starter=("$starter" "$show")
run_unattended "$flash_limit"

check_transcript
check_exit_code 0
check_file Flash_log.txt 'PASS\r\n'
check_run_log "Mode: unattended" "Result: PASS" "Exit code: 0"
check_settings_kept
check_flash_holds R341.Bin
check_machine_left_alone
scenario_end

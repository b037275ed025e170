#!/usr/bin/env bash
# The version-only run (FW VERSION SHOW 2, no automatic flash): exit 0 right after the
# window shows, EC_version.txt holds the running firmware's version, nothing flashed.
# Usage: version-only.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

set_setting "FW VERSION SHOW" 2
set_setting AutoFlash 0
run_flasher

check_transcript
check_exit_code 0
check_file EC_version.txt '3.30\r\n'
check_run_log "Mode: version only" "EC version: 3.30" "Exit code: 0"
check_no_file Flash_log.txt
check_settings_kept
check_flash_unchanged
check_machine_left_alone
scenario_end

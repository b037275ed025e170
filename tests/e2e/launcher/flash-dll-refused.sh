#!/usr/bin/env bash
# The kit's flash.dll is missing, or lacks the export the launcher calls: "Load flash.dll
# failed!", exit 11, a library lacking the export never called, nothing written or started.
# Usage: flash-dll-refused.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... missing|export-missing
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 8

case $1 in
  missing) rm "$kit_copy/flash.dll" ;;
  export-missing) cp "$partial_dll" "$kit_copy/flash.dll" ;;
  *)
    echo "unknown flash.dll fault $1" >&2
    exit 2
    ;;
esac
start_launcher
drive box 1 wait-gone

expect_box Error "Load flash.dll failed!"
check_exit_code 11
check_transcript
[ ! -e "$kit_copy/bios-info-called" ] || fail "the library lacking an export was called"
check_settings_unchanged
check_flasher_not_started
scenario_end

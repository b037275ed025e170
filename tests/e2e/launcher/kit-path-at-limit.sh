#!/usr/bin/env bash
# The longest kit directory the launcher takes: 240 characters, so that the flasher's
# command line just fits its 260. Start writes BinName and starts the flasher, which
# flashes from there to its end: PASS, the image in the flash.
# Usage: kit-path-at-limit.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
kit_folder=$kit_folder_at_limit
scenario_begin "$@"

[ ${#kit_windows} = 240 ] || fail "the kit directory has ${#kit_windows} characters"
identify 3D42 KR2X
start_launcher
drive window '#32770' '' click '#1000' wait-gone

# The flasher flashes silently after the launcher has ended.
check_exit_code 0 60
check_transcript
grep -q $'^BinName=R317\r$' "$kit_copy/uiset.ini" || fail "BinName not written"
[ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] || fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
difference=$(simulated_flash_holds "$kit_copy/R317.Bin" "$kit_copy/simulated-notebook/flash.bin") ||
  fail "the flash does not hold R317.Bin: $difference"
scenario_end

#!/usr/bin/env bash
# The whole chain, the kit as shipped, on a notebook of another model than the one its
# uiset.ini names (BIOS codes 3D42/KR2S, so image R356, EC firmware 3.30): the launcher
# names the image, the flasher flashes it automatically and silently, as the kit's settings
# say, and the notebook then runs firmware 3.56.
# Usage: update-chain.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

identify 3D42 KR2S
start_launcher
drive window '#32770' '' click '#1000' wait-gone

# The flasher flashes silently after the launcher has ended: a flash takes seconds.
check_exit_code 0 60
check_transcript
notebook="$kit_copy/simulated-notebook"
[ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] || fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
[ "$(tr -d '\r' <"$kit_copy/EC_version.txt" 2>/dev/null)" = 3.56 ] ||
  fail "EC_version.txt: $(cat "$kit_copy/EC_version.txt" 2>&1)"
difference=$(simulated_flash_holds "$kit_copy/R356.Bin" "$notebook/flash.bin") ||
  fail "the flash does not hold R356.Bin: $difference"
[ "$(grep -v '^changed-banks=' "$notebook/state.txt" 2>/dev/null)" = \
  $'flash-mode=0\nkeyboard-enabled=1\nstatus-register=0x0C\nprotect-bits=0x0C\nviolations=0' ] ||
  fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
difference=$(simulated_banks_changed_within "$kit_copy/R356.Bin" "$notebook/state.txt") ||
  fail "a bank past R356.Bin changed: $difference"
scenario_end

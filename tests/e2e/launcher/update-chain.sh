#!/usr/bin/env bash
# The whole chain on the simulated notebook (BIOS codes 3D52/KR2R, so image R341, EC
# firmware 3.30): the launcher names the image, the flasher flashes it automatically and
# silently, as the kit's settings say, and the notebook then runs firmware 3.41.
# Usage: update-chain.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

sed -i 's/^BinName=.*\r$/BinName=R356\r/' "$kit_copy/uiset.ini"  # not the image the launcher picks
start_launcher
drive window '#32770' '' click '#1000' wait-gone

# The flasher flashes silently after the launcher has ended: a flash takes seconds.
check_exit_code 0 120
check_transcript
notebook="$kit_copy/simulated-notebook"
[ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] || fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
[ "$(tr -d '\r' <"$kit_copy/EC_version.txt" 2>/dev/null)" = 3.41 ] ||
  fail "EC_version.txt: $(cat "$kit_copy/EC_version.txt" 2>&1)"
difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
  fail "the flash does not hold R341.Bin: $difference"
[ "$(grep -v '^changed-banks=' "$notebook/state.txt" 2>/dev/null)" = \
  $'flash-mode=0\nkeyboard-enabled=1\nstatus-register=0x0C\nprotect-bits=0x0C\nviolations=0' ] ||
  fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
difference=$(simulated_banks_changed_within "$kit_copy/R341.Bin" "$notebook/state.txt") ||
  fail "a bank past R341.Bin changed: $difference"
scenario_end

#!/usr/bin/env bash
# Quillon.exe /silent, one outcome per run: no message box from any program, the exit code,
# and the outcome named on standard output and in Quillon's block of KorrinFlash.log, with
# the image it chose; a flasher that ran wrote its own block first.
#   verified       the whole chain: the image of the machine flashed and verified, 0
#   flash-fails    a bit that will not program fails the verify: the flasher's 1 passed on
#   no-flasher     KorrinFlash.exe missing from the kit: 16
#   any refusal of the table in scenario-lib.sh: its code, its box's text as the result
# Usage: silent.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... OUTCOME
set -euo pipefail
outcome=${9:-}
source "$(dirname "$0")/scenario-lib.sh"
[ "$outcome" = kit-path-too-long ] && kit_folder=$kit_folder_too_long
scenario_begin "$@"

started="started KorrinFlash.exe /unattended, it ended with"
sed -i 's/^BinName=.*\r$/BinName=R356\r/' "$kit_copy/uiset.ini"  # not the image the launcher picks
cp "$kit_copy/uiset.ini" "$scenario_dir/uiset-before.ini"
# What the outcome leaves: the image Quillon names (the machine's R341 once it has chosen),
# the blocks of KorrinFlash.log in order, and whether uiset.ini stays as it was.
image=R341.Bin blocks="Quillon" settings_kept=0
case $outcome in
  verified)
    code=0 result="$started 0" blocks="KorrinFlash Quillon"
    ;;
  flash-fails)
    # A padding byte of the image's identity block, programmed to 0x00.
    set_machine stuck-bit-address 0x10F
    set_machine stuck-bit-mask 0x01
    code=1 result="$started 1" blocks="KorrinFlash Quillon"
    ;;
  no-flasher)
    rm "$kit_copy/KorrinFlash.exe"
    code=16 result="KorrinFlash.exe /unattended could not be started or waited for, system error 2"
    ;;
  *)
    set_up_refusal "$outcome"
    code=$refusal_code result=$refusal_text settings_kept=1
    # Only a settings file that cannot be written stops Quillon after it has chosen.
    [ "$outcome" = settings-not-writable ] || image="none chosen"
    ;;
esac
run_silent

check_transcript
check_silent_outcome "$code" "$result" "$image"
[ "$(sed -n 's/^== \(.*\) run ==\r$/\1/p' "$kit_copy/KorrinFlash.log" 2>/dev/null | tr '\n' ' ')" = "$blocks " ] ||
  fail "KorrinFlash.log's blocks are not $blocks: $(grep '^== ' "$kit_copy/KorrinFlash.log" 2>&1 | tr -d '\r' | tr '\n' ' ')"
if [ "$settings_kept" = 1 ] && [ -f "$kit_copy/uiset.ini" ]; then
  cmp -s "$scenario_dir/uiset-before.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
fi
notebook="$kit_copy/simulated-notebook"
case $code in
  0 | 1)
    expected_log=PASS
    [ "$code" = 1 ] && expected_log=Fail
    [ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = "$expected_log" ] ||
      fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
    grep -qx "BinName=R341"$'\r' "$kit_copy/uiset.ini" || fail "uiset.ini does not name R341"
    grep -qx "Result: $expected_log"$'\r' "$kit_copy/KorrinFlash.log" || fail "the flasher's block has no result $expected_log"
    ;;
  *) check_flasher_not_started ;;
esac
if [ "$code" = 0 ]; then
  difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
    fail "the flash does not hold R341.Bin: $difference"
  grep -qx 'violations=0' "$notebook/state.txt" || fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
fi
scenario_end

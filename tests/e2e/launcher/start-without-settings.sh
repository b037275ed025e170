#!/usr/bin/env bash
# Start with no uiset.ini in the kit: the launcher's profile writer makes one with the
# section and BinName alone, and the flasher, reading by position, stops at its conversion
# error.
# Usage: start-without-settings.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

rm "$kit_copy/uiset.ini"
start_launcher
drive window '#32770' '' click '#1000' wait-gone

[ "$(cat "$kit_copy/uiset.ini" 2>/dev/null)" = $'[Info]\r\nBinName=R341\r' ] ||
  fail "uiset.ini is: $(od -c "$kit_copy/uiset.ini" 2>/dev/null)"
# The flasher reads by position: the BinName line is its first value, not a number.
flasher_out=$(run_driver process KorrinFlash.exe box 1 window TForm1 '*' close wait-gone) ||
  fail "the flasher did not stop at its conversion error and close"
[[ "$flasher_out" == "box${TAB}"*"${TAB}'R341' is not a valid integer value." ]] ||
  fail "the flasher showed: $flasher_out"
check_exit_code 0
check_transcript
scenario_end

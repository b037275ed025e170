#!/usr/bin/env bash
# Start with no uiset.ini in the kit: the launcher's profile writer makes one with the
# section and BinName alone. Read back by position, as the flasher reads it, its BinName
# line (line 14) is not there, so the launcher refuses with "Can not write the ini file."
# and 15, and starts no flasher that would stop at a conversion error.
# Usage: start-without-settings.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

use_stand_in
rm "$kit_copy/uiset.ini"
start_launcher
drive window '#32770' '' click '#1000' box 1 wait-gone

[ "$(cat "$kit_copy/uiset.ini" 2>/dev/null)" = $'[Info]\r\nBinName=R341\r' ] ||
  fail "uiset.ini is: $(od -c "$kit_copy/uiset.ini" 2>/dev/null)"
expect_box Error "Can not write the ini file."
check_exit_code 15
check_transcript
check_flasher_not_started
scenario_end

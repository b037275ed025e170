#!/usr/bin/env bash
# The longest kit directory the launcher takes: 240 characters, so that the flasher's
# command line just fits its 260. Start writes BinName and starts the flasher.
# Usage: kit-path-at-limit.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
kit_folder=$kit_folder_at_limit
scenario_begin "$@"

[ ${#kit_windows} = 240 ] || fail "the kit directory has ${#kit_windows} characters"
identify 3D42 KR2X
# The stand-in, as the subject is how Quillon starts the flasher, which the flasher
# shows nowhere (update-chain.sh runs the chain with the real one).
use_stand_in
start_launcher
drive window '#32770' '' click '#1000' wait-gone

check_exit_code 0
check_transcript
grep -q $'^BinName=R317\r$' "$kit_copy/uiset.ini" || fail "BinName not written"
check_flasher_started
scenario_end

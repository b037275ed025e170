#!/usr/bin/env bash
# Start on a machine the kit has an image for: BinName of uiset.ini names it, every other
# line stays as it was, the flasher is started from the kit, exit 0.
# Usage: start.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

identify 3D42 KR2X
# The stand-in, as the subject is how Quillon starts the flasher, which the flasher
# shows nowhere (update-chain.sh runs the chain with the real one).
use_stand_in
start_launcher
drive window '#32770' '' click '#1000' wait-gone

check_exit_code 0
check_transcript
# Every line stays where it was; only the value of BinName (line 14) changes.
diff <(lines "$kit/uiset.ini" | sed 's/^BinName=.*/BinName=R317/') <(lines "$kit_copy/uiset.ini") >&2 ||
  fail "uiset.ini is not the kit's with BinName=R317"
check_flasher_started
scenario_end

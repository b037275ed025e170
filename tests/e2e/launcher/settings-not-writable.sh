#!/usr/bin/env bash
# Start when uiset.ini cannot be written: "Can not write the ini file.", exit 15, the
# flasher not started.
# Usage: settings-not-writable.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

use_stand_in
rm "$kit_copy/uiset.ini"
mkdir "$kit_copy/uiset.ini"  # as root, neither attributes nor modes stop the write
start_launcher
drive window '#32770' '' click '#1000' box 1 wait-gone

expect_box Error "Can not write the ini file."
check_exit_code 15
check_transcript
check_flasher_not_started
scenario_end

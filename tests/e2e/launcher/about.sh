#!/usr/bin/env bash
# The dialog's texts, the About box from the system menu, and screenshots of both
# (screens/quillon-dialog-102.png, screens/quillon-about-100.png); then Exit.
# Usage: about.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

start_launcher
shot quillon-dialog-102 window '#32770' '' text '#1002' text '#1000' text '#1001'
wine_run "$prefix" 60 "$post_to_dialog" about || fail "no dialog to open About from"
shot quillon-about-100 window '#32770' '關於 Quillon' text '#1004' text '#1'
drive window '#32770' '關於 Quillon' click '#1' window '#32770' '' click '#1001' wait-gone

expect_text '#1002' "Click Start button to update firmware or click Exit button to exit."
expect_text '#1000' Start
expect_text '#1001' Exit
expect_text '#1004' "Quillon 1.0 版"
expect_text '#1' 確定
check_exit_code 0
check_transcript
check_settings_unchanged
check_flasher_not_started
scenario_end

#!/usr/bin/env bash
# A kit directory one character longer than the launcher takes (241): refused with its
# message and exit 13 before anything else.
# Usage: kit-path-too-long.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS...
set -euo pipefail
kit_folder="Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..113})"
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

[ ${#kit_windows} = 241 ] || fail "the kit directory has ${#kit_windows} characters"
use_stand_in
start_launcher
drive box 1 wait-gone

expect_box Error "The path of the update folder is too long. Copy the update files to a folder \
with a shorter path and start again."
check_exit_code 13
check_transcript
check_settings_unchanged
check_flasher_not_started
scenario_end

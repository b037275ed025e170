#!/usr/bin/env bash
# The dialog left without Start, by its Exit button, by Escape or by closing it: exit 0,
# nothing written or started.
# Usage: dismiss.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... exit|escape|close
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 8

start_launcher
case $1 in
  exit) drive window '#32770' '' click '#1001' wait-gone ;;
  escape)
    wine_run "$prefix" 60 "$post_to_dialog" escape || fail "no dialog to press Escape on"
    drive wait-gone
    ;;
  close) drive window '#32770' '' close wait-gone ;;
  *)
    echo "unknown way out $1" >&2
    exit 2
    ;;
esac

check_exit_code 0
check_transcript
check_settings_unchanged
check_flasher_not_started
scenario_end

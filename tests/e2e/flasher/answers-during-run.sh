#!/usr/bin/env bash
# The window keeps answering through a flash on a slow chip, and the run holds the machine
# up: another program's message every 200 ms is answered within 1 s until the window is
# gone, and the query a shutdown sends first is refused while the run is under way; the
# flash still ends PASS.
#   automatic  the visible automatic flash, watched from the window's first showing: exit
#              0 when it has ended
#   manual     a person's flash, watched once the image is loaded: once the run is over
#              (the Flash button usable again) the same query is allowed; then the window
#              is closed, exit 0
# Usage: answers-during-run.sh KIT DRIVER WORK ARTIFACTS NAME ANSWER_PROBE automatic|manual
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
probe=$6 mode=$7

set_machine chip generic-jedec
set_machine slow-flash 1
set_setting SilentRun 0
# The steps before the probe starts, and those beside it.
case $mode in
  automatic)
    before_probe=()
    steps=(window TForm1 '*' wait-text 'right-of:Status :' 'Start Block....' end-session)
    expect_end_session refused
    ;;
  manual)
    set_setting AutoFlash 0
    before_probe=(window TForm1 '*' click 'Load *.Bin' open-file "$(kit_drive_path R341.Bin)"
      wait-text 'right-of:Status :' Ready)
    steps=(window TForm1 '*' click Flash box 1 wait-text 'right-of:Status :' 'Start Block....' end-session
      wait-text 'right-of:Status :' 'CheckSum OK!!' wait-enabled Flash end-session close wait-gone)
    expect_box Korrin "Please save the document is in use and turn off the use of the program before Flash EC!!"
    expect_end_session refused
    expect_end_session allowed
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

start_flasher
[ ${#before_probe[@]} -eq 0 ] || drive process KorrinFlash.exe "${before_probe[@]}"
probe_ended="$scenario_dir/probe-ended"
(
  rc=0
  cd "$scenario_dir" && wine_exec "$prefix" "$probe" KorrinFlash.exe TForm1 30 10 >"$scenario_dir/probe.txt" \
    2>"$scenario_dir/probe-stderr.txt" || rc=$?
  echo "$rc" >"$probe_ended"
) &
probe_pid=$!
wait_for_flasher timeout "$flash_limit" "${steps[@]}"
drive timeout 30 ended "$(wine_windows_path "$probe_ended")"
wait "$probe_pid"
[ "$(cat "$probe_ended")" = 0 ] ||
  fail "the window did not keep answering: $(cat "$scenario_dir/probe.txt" "$scenario_dir/probe-stderr.txt")"

check_transcript
check_exit_code 0
check_flash_holds R341.Bin
check_machine_left_alone
if [ "$mode" = automatic ]; then
  check_file Flash_log.txt 'PASS\r\n'
  check_run_log "Mode: automatic visible" "Result: PASS" "Exit code: 0"
else
  check_no_file Flash_log.txt
  check_run_log "Mode: manual" "Result: PASS"
fi
scenario_end

#!/usr/bin/env bash
# The window keeps answering during a visible automatic flash on a slow chip: another
# program's message every 200 ms is answered within 1 s, and the end-of-session query sent
# during the run is refused; the flash still ends PASS with exit 0.
# Usage: answers-during-run.sh KIT DRIVER WORK ARTIFACTS NAME ANSWER_PROBE
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
probe=$6

start_slow_visible_flash
probe_exit=0
(cd "$scenario_dir" && wine_run "$prefix" 100 "$probe" KorrinFlash.exe TForm1 30 10 >"$scenario_dir/probe.txt" \
  2>"$scenario_dir/probe-stderr.txt") || probe_exit=$?
[ "$probe_exit" = 0 ] || fail "the window did not keep answering: $(cat "$scenario_dir/probe.txt" "$scenario_dir/probe-stderr.txt")"

wait_for_flasher
check_exit_code 0
check_file Flash_log.txt 'PASS\r\n'
check_run_log "Mode: automatic visible" "Result: PASS" "Exit code: 0"
check_flash_holds R341.Bin
check_machine_left_alone
scenario_end

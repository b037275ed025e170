#!/usr/bin/env bash
# A one-flasher guard that cannot be made: another program holds an event under the guard's
# name. KorrinFlash.exe /unattended (no box), KorrinFlash.exe without switches (our box,
# answered), Quillon.exe /silent and Quillon.exe /check each end with 30 and their line on
# standard output, never with "another update is running", and touch nothing: no file of
# the kit changes, no run log appears and the port library is not installed.
# Usage: guard-cannot-be-made.sh KIT DRIVER WORK ARTIFACTS NAME EVENT-HOLDER
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
holder=$6

refusal="The firmware update guard cannot be made, nothing was touched."
# Wine offers no private namespaces: the guard is the mutex of this name there.
guard_name='Global\KorrinFlash.Flasher'
port_library="$prefix/drive_c/windows/system32/inpout32.dll"

kit_state() {
  (cd "$scenario_dir" && find kit program -path kit/simulated-notebook -prune -o -type f -print0 | sort -z |
    xargs -0 sha256sum)
  ls "$port_library" 2>/dev/null || echo "no port library installed"
}

ready="$scenario_dir/holder-ready"
stop="$scenario_dir/holder-stop"
wine_exec "$prefix" "$holder" "$guard_name" "$(wine_windows_path "$ready")" "$(wine_windows_path "$stop")" &
holder_pid=$!
for _ in $(seq 600); do
  [ ! -e "$ready" ] && kill -0 "$holder_pid" 2>/dev/null || break
  sleep 0.05
done
[ -e "$ready" ] || abort_scenario "the event holder did not make its event"
kit_state >"$scenario_dir/kit-before.txt"

run_second unattended -- "$(wine_windows_path "$flasher")" /unattended
check_second unattended 30 "$refusal"
run_second default box 1 -- "$(wine_windows_path "$flasher")"
check_second default 30 "$refusal"
expect_box Korrin "$refusal"
for mode in silent check; do
  run_second "$mode" -- Quillon.exe "/$mode"
  check_second "$mode" 30 "Quillon: $refusal; exit code 30"
done

kit_state >"$scenario_dir/kit-after.txt"
cmp -s "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt" ||
  fail "the refused programs changed the kit: $(diff "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt")"
: >"$stop"
wait "$holder_pid" || fail "the event holder ended with $?"
check_transcript
check_flash_unchanged
[ ! -e "$notebook_dir/state.txt" ] || fail "the simulated machine was opened: $(tr '\n' ' ' <"$notebook_dir/state.txt")"
scenario_end

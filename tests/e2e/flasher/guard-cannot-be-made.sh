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

# run_refused NAME [STEP...] -- COMMAND...: a program started in the kit copy with the
# driver's steps beside it, after which the driver waits for its end, recording any other
# box; checks its exit code and its standard output (expected: LINE in $line).
run_refused() {
  local name=$1 steps=() ended="$scenario_dir/$1-ended" rc=0
  shift
  while [ "$1" != -- ]; do
    steps+=("$1")
    shift
  done
  shift
  (
    code=0
    cd "$kit_dir" && wine_exec "$prefix" "$@" >"$scenario_dir/$name.txt" 2>/dev/null || code=$?
    echo "$code" >"$ended"
  ) &
  drive timeout 30 "${steps[@]}" ended "$(wine_windows_path "$ended")"
  wait $!
  rc=$(cat "$ended")
  [ "$rc" = 30 ] || fail "$name: exit code $rc, expected 30"
  cmp -s <(printf '%s\r\n' "$line") "$scenario_dir/$name.txt" ||
    fail "$name: standard output '$(cat "$scenario_dir/$name.txt")', expected '$line'"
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

line=$refusal
run_refused unattended -- "$(wine_windows_path "$flasher")" /unattended
run_refused default box 1 -- "$(wine_windows_path "$flasher")"
expect_box Korrin "$refusal"
line="Quillon: $refusal; exit code 30"
run_refused silent -- Quillon.exe /silent
run_refused check -- Quillon.exe /check

kit_state >"$scenario_dir/kit-after.txt"
cmp -s "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt" ||
  fail "the refused programs changed the kit: $(diff "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt")"
: >"$stop"
wait "$holder_pid" || fail "the event holder ended with $?"
check_transcript
check_flash_unchanged
[ ! -e "$notebook_dir/state.txt" ] || fail "the simulated machine was opened: $(tr '\n' ' ' <"$notebook_dir/state.txt")"
scenario_end

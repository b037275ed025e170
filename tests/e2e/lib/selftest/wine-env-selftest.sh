#!/usr/bin/env bash
# Checks wine-env.sh on a trivial program: the template's settings, a scenario copy, an
# exit code, a file written through a Windows path, standard output, the time-out, and
# that teardown leaves nothing behind.
# Usage: wine-env-selftest.sh PROBE_EXE
set -euo pipefail
probe=$1
source "$(dirname "$0")/../wine-env.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wine_env_setup
trap wine_env_teardown EXIT
wine_start_xvfb || fail "no Xvfb"
[ -n "${DISPLAY:-}" ] || fail "DISPLAY not set"

first=$(wine_scenario_prefix first) || fail "no scenario prefix"
reg="$first/user.reg"
grep -q '^"Managed"="N"' "$reg" || fail "X11 Driver Managed=N missing"
grep -q '^"ShowCrashDialog"=dword:00000000' "$reg" || fail "ShowCrashDialog=0 missing"
for name in 'Microsoft JhengHei' 'PMingLiU' 'MingLiU' 'SimSun' 'MS UI Gothic' '\\x5fae\\x8edf\\x6b63\\x9ed1\\x9ad4'; do
  grep -q "^\"$name\"=\"WenQuanYi Micro Hei\"" "$reg" || fail "font replacement for $name missing"
done
[ -f "$first/drive_c/windows/Fonts/tahoma.ttf" ] || fail "Wine's fonts not copied"

out="$first/drive_c/probe-out.txt"
rc=0
stdout=$(wine_run "$first" 60 "$probe" "$(wine_windows_path "$out")" 7) || rc=$?
[ "$rc" = 7 ] || fail "exit code $rc, expected 7"
[ "$stdout" = $'probe ran\r' ] || fail "standard output '$stdout'"
grep -q 'system directory ok: yes' "$out" || fail "the program's file is missing"

second=$(wine_scenario_prefix second) || fail "no second scenario prefix"
[ ! -e "$second/drive_c/probe-out.txt" ] || fail "the second scenario is not a fresh copy"

start=$SECONDS
rc=0
wine_run "$second" 3 "$probe" hang 2>/dev/null || rc=$?
[ "$rc" = 124 ] || fail "a hanging program gave $rc, expected 124"
[ $((SECONDS - start)) -lt 30 ] || fail "the time-out did not end the program"

work=$WINE_ENV_DIR
wine_env_teardown
[ ! -e "$work" ] || fail "teardown left $work"
[ -z "${DISPLAY:-}" ] || fail "teardown left DISPLAY set"
echo "wine-env self-test passed"

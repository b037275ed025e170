#!/usr/bin/env bash
# Checks wine-env.sh on a trivial program: the host probe, the template's width and
# settings, a scenario copy, an exit code, a file written through a Windows path,
# standard output, the time-out, and that teardown leaves nothing behind.
# Usage: wine-env-selftest.sh PROBE_EXE
set -euo pipefail
probe=$1
source "$(dirname "$0")/../wine-env.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The probe answers at once, and WINE_ENV_NO_32BIT makes a host without 32-bit execution
# of any host: no 32-bit prefixes there, and a message that says why.
start=$SECONDS
probe_answer=no
(unset WINE_ENV_HOST_RUNS_32BIT; wine_host_runs_32bit) && probe_answer=yes
[ $((SECONDS - start)) -le 3 ] || fail "the 32-bit probe took $((SECONDS - start)) s"
# Wine's own 32-bit loader, where installed, is what the answer is about.
if [ -x /usr/lib/wine/wine ]; then
  loader_runs=no
  timeout 10 /usr/lib/wine/wine --version >/dev/null 2>&1 && loader_runs=yes
  [ "$probe_answer" = "$loader_runs" ] || fail "the probe answers $probe_answer, Wine's 32-bit loader runs: $loader_runs"
fi
# (an answer "yes" kept from an earlier probe must not outweigh the variable)
(export WINE_ENV_HOST_RUNS_32BIT=yes WINE_ENV_NO_32BIT=1; ! wine_host_runs_32bit) ||
  fail "WINE_ENV_NO_32BIT=1 did not make the probe answer no"
[ "$(export WINE_ENV_HOST_RUNS_32BIT=yes WINE_ENV_NO_32BIT=1; wine_env_build_for_host)" = windows64 ] ||
  fail "no x86-64 twin chosen without 32-bit execution"
refusal=$( (export WINE_ENV_HOST_RUNS_32BIT=yes WINE_ENV_NO_32BIT=1 WINE_ENV_ARCH=win32; wine_env_setup) 2>&1) &&
  fail "32-bit prefixes set up on a host without 32-bit execution"
[[ "$refusal" == *"cannot execute 32-bit code"* ]] || fail "the refusal says '$refusal'"

wine_env_setup
trap wine_env_teardown EXIT
wine_start_xvfb || fail "no Xvfb"
[ -n "${DISPLAY:-}" ] || fail "DISPLAY not set"

first=$(wine_scenario_prefix first) || fail "no scenario prefix"
grep -q "^#arch=$WINEARCH\$" "$first/system.reg" || fail "the prefix is not $WINEARCH: $(grep '^#arch' "$first/system.reg")"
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

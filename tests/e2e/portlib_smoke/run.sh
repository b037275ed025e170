#!/usr/bin/env bash
# The flasher's port-library path under Wine: the carried library is written into the
# system directory and loaded from there by full path, so a library planted beside the
# program is never used; without a simulated machine the driver is not open (exit 1).
# Usage: run.sh PORTLIB_SMOKE_EXE INPOUT32_DLL
set -euo pipefail
smoke=$1
dll=$2
source "$(dirname "$0")/../lib/test-script.sh"
prefix=$(wine_scenario_prefix portlib)
program_dir="$prefix/drive_c/kit"
mkdir -p "$program_dir"
cp "$smoke" "$program_dir/portlib_smoke.exe"
# A library in the program's own folder that would fail every call if it were loaded.
printf 'not a library' >"$program_dir/inpout32.dll"
system_copy="$prefix/drive_c/windows/system32/inpout32.dll"
printf 'an older library' >"$system_copy"

machine_dir="$WINE_ENV_DIR/machine"
mkdir -p "$machine_dir"
printf 'chip=generic-jedec\nflash-file=flash.bin\n' >"$machine_dir/notebook.machine"

unset KORRIN_SIM_MACHINE
rc=0
out=$(cd "$program_dir" && wine_run "$prefix" 60 portlib_smoke.exe 2>/dev/null) || rc=$?
[ "$rc" = 1 ] || fail "without a machine: exit code $rc, expected 1"
[ "$out" = "Please Check Administrator or InpOut32.DLL !" ] || fail "without a machine: output '$out'"
cmp -s "$dll" "$system_copy" || fail "the system directory does not hold the carried library"

export KORRIN_SIM_MACHINE
KORRIN_SIM_MACHINE=$(wine_windows_path "$machine_dir/notebook.machine")
rc=0
out=$(cd "$program_dir" && wine_run "$prefix" 60 portlib_smoke.exe 2>/dev/null) || rc=$?
[ "$rc" = 0 ] || fail "with a machine: exit code $rc, expected 0 (output '$out')"
echo "$out" | grep -qi 'installed C:\\windows\\system32\\inpout32.dll' || fail "install path: '$out'"
echo "$out" | grep -q 'status 0x00' || fail "status port through the library: '$out'"
echo "port library under Wine passed"

#!/usr/bin/env bash
# inpout32.dll under Wine: without a machine the driver is not open; with one, flash
# contents persist in the machine's flash file when flash mode ends and when the library
# unloads.
# Usage: inpout32-under-wine.sh PROBE_EXE INPOUT32_DLL
set -euo pipefail
probe=$1
dll=$2
source "$(dirname "$0")/../../../tests/e2e/lib/test-script.sh"
prefix=$(wine_scenario_prefix inpout32)
machine_dir="$WINE_ENV_DIR/machine"
mkdir -p "$machine_dir"
printf 'chip=generic-jedec\nflash-size=0x10000\nflash-file=flash.bin\n' >"$machine_dir/notebook.machine"

unset KORRIN_SIM_MACHINE
wine_run "$prefix" 60 "$probe" "$(wine_windows_path "$dll")" closed || fail "probe without a machine"

export KORRIN_SIM_MACHINE
KORRIN_SIM_MACHINE=$(wine_windows_path "$machine_dir/notebook.machine")
wine_run "$prefix" 60 "$probe" "$(wine_windows_path "$dll")" open || fail "probe with a machine"
wine_wait_server "$prefix"

byte_at() { od -An -tx1 -j "$1" -N1 "$machine_dir/flash.bin" | tr -d ' '; }
[ "$(stat -c %s "$machine_dir/flash.bin")" = 65536 ] || fail "flash file size"
[ "$(byte_at 256)" = a5 ] || fail "byte written before the end command: $(byte_at 256)"
[ "$(byte_at 512)" = 5a ] || fail "byte written before unloading: $(byte_at 512)"
[ "$(byte_at 0)" = ff ] || fail "rest of the flash not erased: $(byte_at 0)"
echo "inpout32 under Wine passed"

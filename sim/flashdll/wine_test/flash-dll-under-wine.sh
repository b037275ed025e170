#!/usr/bin/env bash
# flash.dll under Wine: without a machine it writes nothing; with one it reports the
# machine's BIOS codes and EC firmware version, and leaves the flash file alone.
# Usage: flash-dll-under-wine.sh PROBE_EXE FLASH_DLL
set -euo pipefail
probe=$1
dll=$2
source "$(dirname "$0")/../../../tests/e2e/lib/test-script.sh"
prefix=$(wine_scenario_prefix flash-dll)
machine_dir="$WINE_ENV_DIR/machine"
mkdir -p "$machine_dir"
printf 'flash-file=flash.bin\nbios-board-code=3D42\nbios-model-code=KR2K\nec-firmware-version=1610\n' \
  >"$machine_dir/notebook.machine"
dll_path=$(wine_windows_path "$dll")

unset KORRIN_SIM_MACHINE
wine_run "$prefix" 60 "$probe" "$dll_path" none || fail "probe without a machine"

export KORRIN_SIM_MACHINE
KORRIN_SIM_MACHINE=$(wine_windows_path "$machine_dir/notebook.machine")
wine_run "$prefix" 60 "$probe" "$dll_path" 3D42 KR2K 1610 || fail "probe with a machine"
wine_wait_server "$prefix"

[ ! -e "$machine_dir/flash.bin" ] || fail "flash.dll touched the flash file"
echo "flash.dll under Wine passed"

#!/usr/bin/env bash
# The main job: installs what it needs, builds the kit, and updates the simulated notebook
# with it under Wine, unattended and silent as a deployment would; then prints the exit
# code, Flash_log.txt, the EC firmware version before and after, and whether the simulated
# flash now holds the image.
#
#   scripts/demo.sh            headless (a private Xvfb)
#   scripts/demo.sh --window   the flasher's real window on $DISPLAY, for a person to use
#
# Each run works on a fresh copy of the kit in build/windows/demo/ (kept for a look
# afterwards) and a fresh Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=unattended
case "${1:-}" in
  "") ;;
  --window) mode=window ;;
  *)
    echo "usage: scripts/demo.sh [--window]" >&2
    exit 2
    ;;
esac
if [ "$mode" = window ] && [ -z "${DISPLAY:-}" ]; then
  echo "scripts/demo.sh --window opens a window: it needs a display (DISPLAY is not set)" >&2
  exit 2
fi

bash .ci/install-prereqs
cmake --preset windows >/dev/null
cmake --build --preset windows --target kit -j"$(nproc)" >/dev/null

kit=$root/build/windows/kit/dist
demo=$root/build/windows/demo
rm -rf "$demo"
mkdir -p "$demo"
cp -a "$kit" "$demo/kit"
cd "$demo/kit"

source "$root/tests/e2e/lib/wine-env.sh"
wine_env_setup
trap wine_env_teardown EXIT
[ "$mode" = window ] || wine_start_xvfb
echo "Preparing a Wine prefix ..."
prefix=$(wine_scenario_prefix demo)
export KORRIN_SIM_MACHINE
KORRIN_SIM_MACHINE=$(wine_windows_path "$PWD/simulated-notebook/notebook.machine")

setting() { sed -n "s/^$1=\(.*\)\r\$/\1/p" uiset.ini; }
set_setting() { sed -i "s|^$1=.*\r\$|$1=$2\r|" uiset.ini; }
shown() { sed 's/\r$/<CR>/; s/$/<LF>/' "$1" | tr -d '\n'; }

# The flasher's version-only run reads the version the notebook's EC runs now.
set_setting "FW VERSION SHOW" 2
set_setting AutoFlash 0
wine_run "$prefix" 60 KorrinFlash.exe >/dev/null 2>&1 || true
wine_wait_server "$prefix"
version_before=$(tr -d '\r\n' <EC_version.txt)
cp "$kit/uiset.ini" uiset.ini
rm -f EC_version.txt

image=$(setting BinName).Bin
if [ "$mode" = window ]; then
  set_setting AutoFlash 0
  echo "KorrinFlash's window is open on $DISPLAY: \"Load *.Bin\" picks an image (the kit's images"
  echo "are in $PWD), \"Flash\" writes it to the simulated notebook. Close the window to end."
else
  echo "Updating the simulated notebook: KorrinFlash.exe, unattended and silent, image $image ..."
fi
exit_code=0
wine_run "$prefix" 600 KorrinFlash.exe >"$demo/stdout.txt" 2>"$demo/stderr.txt" || exit_code=$?
wine_wait_server "$prefix"

# The image the flash holds: the banks it covers are its bytes and then 0xFF.
holds() {
  local size covered
  size=$(stat -c %s "$1")
  covered=$(((size + 0xFFFF) / 0x10000 * 0x10000))
  cmp -s -n "$covered" <(cat "$1"; head -c $((covered - size)) /dev/zero | tr '\0' '\377') simulated-notebook/flash.bin
}

echo
echo "Kit:               $kit (copy run in $PWD)"
echo "Exit code:         $exit_code"
if [ -f Flash_log.txt ]; then
  echo "Flash_log.txt:     $(shown Flash_log.txt)"
else
  echo "Flash_log.txt:     (not written)"
fi
echo "Version before:    $version_before"
echo "Version after:     $(tr -d '\r\n' <EC_version.txt 2>/dev/null || echo '(no EC_version.txt)')"
echo "Machine state:     $(paste -sd ' ' simulated-notebook/state.txt 2>/dev/null)"
verified=1
if [ "$mode" = window ]; then
  held=none
  for candidate in *.Bin; do
    if holds "$candidate"; then held=$candidate; fi
  done
  echo "Simulated flash:   holds $held"
  [ "$held" != none ] || verified=0
elif holds "$image"; then
  echo "Simulated flash:   holds $image, filled up with 0xFF to the end of its last 64 KB bank"
else
  echo "Simulated flash:   does NOT hold $image"
  verified=0
fi
if [ "$exit_code" = 0 ] && [ "$verified" = 1 ]; then
  echo "Result:            the simulated notebook was updated"
else
  echo "Result:            no verified update"
  exit 1
fi

#!/usr/bin/env bash
# The main job: installs what it needs, builds the kit, and updates the simulated notebook
# with it under Wine as the user would: Quillon.exe identifies the machine and picks the
# image, Start is pressed (by the test driver), and KorrinFlash.exe runs the unattended,
# silent update; then prints the exit code, Flash_log.txt, the EC firmware version before
# and after, whether the simulated flash now holds the image, and the run's block of
# KorrinFlash.log.
#
#   scripts/demo.sh              headless (a private Xvfb)
#   scripts/demo.sh --unattended as a deployment tool runs it: "Quillon.exe /silent", no
#                                dialog, which runs KorrinFlash.exe /unattended to its end and
#                                returns its exit code; prints that code and the run's blocks
#                                of KorrinFlash.log and KorrinFlash-check.log
#   scripts/demo.sh --window     the flasher's real window on $DISPLAY, for a person to use
#   scripts/demo.sh --twin       on the x86-64 twin even where the 32-bit product runs
#
# The kit is the 32-bit product's (preset windows); on a host that cannot execute 32-bit
# code it is the x86-64 twin's (preset windows64), the same sources under 64-bit Wine.
# Each run works on a fresh copy of the kit in build/PRESET/demo/ (kept for a look
# afterwards) and a fresh Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source "$root/tests/e2e/lib/wine-env.sh"
source "$root/tests/e2e/lib/simulated-flash.sh"

mode=dialog
twin=0
for argument in "$@"; do
  case "$argument" in
    --window) mode=window ;;
    --unattended) mode=unattended ;;
    --twin) twin=1 ;;
    *)
      echo "usage: scripts/demo.sh [--window | --unattended] [--twin]" >&2
      exit 2
      ;;
  esac
done
if [ "$mode" = window ] && [ -z "${DISPLAY:-}" ]; then
  echo "scripts/demo.sh --window opens a window: it needs a display (DISPLAY is not set)" >&2
  exit 2
fi

bash .ci/install-prereqs
preset=$(wine_env_build_for_host)
if [ "$preset" = windows64 ]; then
  build_named="x86-64 twin: this host cannot run 32-bit code"
elif [ "$twin" = 1 ]; then
  preset=windows64
  build_named="x86-64 twin (asked for with --twin)"
else
  build_named="32-bit product"
fi
if [ "$preset" = windows64 ]; then
  export WINE_ENV_ARCH=win64
else
  export WINE_ENV_ARCH=win32
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target kit e2e_driver -j"$(nproc)" >/dev/null
driver=$root/build/$preset/tests/e2e/driver/e2e_driver.exe

# Paths are shown relative to the checkout.
kit=build/$preset/kit/dist
demo=build/$preset/demo
rm -rf "$demo"
mkdir -p "$demo"
cp -a "$kit" "$demo/kit"
cd "$demo/kit"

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
cp "$root/$kit/uiset.ini" uiset.ini
rm -f EC_version.txt KorrinFlash.log KorrinFlash-check.log

exit_code=0
# Whatever the kit names, the launcher writes the image that fits this machine.
[ "$mode" = window ] || set_setting BinName NONE
if [ "$mode" = window ]; then
  set_setting AutoFlash 0
  echo "KorrinFlash's window is open on $DISPLAY: \"Load *.Bin\" picks an image (the kit's images"
  echo "are in $demo/kit), \"Flash\" writes it to the simulated notebook. Close the window to end."
  wine_run "$prefix" 600 KorrinFlash.exe >"$root/$demo/stdout.txt" 2>"$root/$demo/stderr.txt" || exit_code=$?
elif [ "$mode" = unattended ]; then
  echo "Starting Quillon.exe /silent; it runs KorrinFlash.exe /unattended to its end ..."
  wine_run "$prefix" 600 Quillon.exe /silent >"$root/$demo/stdout.txt" 2>"$root/$demo/stderr.txt" || exit_code=$?
  wine_wait_server "$prefix" 600
else
  echo "Starting Quillon.exe; the test driver presses Start; KorrinFlash.exe updates the notebook ..."
  wine_run "$prefix" 600 Quillon.exe >"$root/$demo/stdout.txt" 2>"$root/$demo/stderr.txt" &
  launcher=$!
  wine_run "$prefix" 60 "$driver" process Quillon.exe window '#32770' '' click '#1000' wait-gone \
    >"$root/$demo/driver.txt" 2>&1 || echo "The test driver could not press Start (see $demo/driver.txt)"
  wait "$launcher" || exit_code=$?
  # The flasher runs on after the launcher has ended; its files are complete when Wine is idle.
  wine_wait_server "$prefix" 600
fi
image=$(setting BinName).Bin

holds() { simulated_flash_holds "$1" simulated-notebook/flash.bin >/dev/null; }

echo
echo "Build:             $build_named"
echo "Kit:               $kit (copy run in $demo/kit)"
if [ "$mode" = window ]; then
  echo "Exit code:         $exit_code (KorrinFlash.exe)"
elif [ "$mode" = unattended ]; then
  echo "Exit code:         $exit_code (Quillon.exe /silent: the exit code of KorrinFlash.exe /unattended)"
  echo "Image chosen:      $image (Quillon wrote BinName into uiset.ini)"
else
  echo "Exit code:         $exit_code (Quillon.exe; KorrinFlash.exe reports through Flash_log.txt)"
  echo "Image chosen:      $image (Quillon wrote BinName into uiset.ini)"
fi
if [ -f Flash_log.txt ]; then
  echo "Flash_log.txt:     $(shown Flash_log.txt)"
else
  echo "Flash_log.txt:     (not written)"
fi
echo "Version before:    $version_before"
echo "Version after:     $(tr -d '\r\n' <EC_version.txt 2>/dev/null || echo '(no EC_version.txt)')"
echo "Machine state:     $(paste -sd ' ' simulated-notebook/state.txt 2>/dev/null)"
if [ -f KorrinFlash.log ]; then
  echo "Run log:           KorrinFlash.log"
  sed 's/\r$//; s/^./                   &/' KorrinFlash.log
else
  echo "Run log:           (no KorrinFlash.log)"
fi
if [ -f KorrinFlash-check.log ]; then
  echo "Detection log:     KorrinFlash-check.log"
  sed 's/\r$//; s/^./                   &/' KorrinFlash-check.log
fi
verified=1
if [ "$mode" = window ]; then
  held=none
  for candidate in *.Bin; do
    if holds "$candidate"; then held=$candidate; fi
  done
  echo "Simulated flash:   holds $held"
  [ "$held" != none ] || verified=0
elif [ "$(tr -d '\r\n' <Flash_log.txt 2>/dev/null)" != PASS ]; then
  echo "Simulated flash:   the flasher did not report PASS"
  verified=0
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

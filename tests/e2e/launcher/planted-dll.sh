#!/usr/bin/env bash
# DLLs planted beside the programs under the names of DLLs they use that are not among the
# system's known DLLs: bcrypt.dll (the kit check's hash, loaded by its full path in the
# system directory) and comctl32.dll (imported, and taken from the side-by-side store that
# the manifest names). Wine is told to prefer such a DLL of the program's folder over its
# own, as Windows' search order would. Neither is ever loaded, by Quillon.exe or the KorrinFlash.exe it starts, and the
# update succeeds, with the kit's SHA256SUMS (which covers no planted file) and without.
#   SUMS  with-sums | without-sums
# Usage: planted-dll.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... PLANTED_DLL SUMS
set -euo pipefail
planted_dll=${9:-} sums=${10:-}
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

notebook="$kit_copy/simulated-notebook"
case $sums in
  with-sums)
    (cd "$kit_copy" && sha256sum KorrinFlash.exe Quillon.exe flash.dll ./*.Bin | sed 's|  \./|  |' >SHA256SUMS)
    ;;
  without-sums) rm -f "$kit_copy/SHA256SUMS" ;;
  *)
    echo "unknown SHA256SUMS case $sums" >&2
    exit 2
    ;;
esac
planted=(bcrypt comctl32)
for name in "${planted[@]}"; do
  cp "$planted_dll" "$kit_copy/$name.dll"
done
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${planted[*]}")=n,b"

run_silent
[ "$launcher_exit" = 0 ] || fail "Quillon.exe /silent ended with $launcher_exit, expected 0"
check_transcript
for name in "${planted[@]}"; do
  [ ! -e "$kit_copy/$name.dll.loaded" ] || fail "the planted $name.dll was loaded"
done
[ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] ||
  fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
  fail "the flash does not hold R341.Bin: $difference"
log=$(tr -d '\r' <"$kit_copy/KorrinFlash.log" 2>/dev/null || true)
grep -q '^Kit check: ' <<<"$log" && fail "a file of the kit was refused: $log"
scenario_end

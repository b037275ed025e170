#!/usr/bin/env bash
# A kit that checks itself: the kit copy gets SHA256SUMS over its programs, flash.dll and
# images, as a release kit carries it, then one file is altered by one byte (inside the
# programs' DOS stub text, so that an altered program would still run if it were not
# refused). The file is refused before it is used: the flash as it was, the exit code, the
# run log's line naming the file with both sums; a person sees the box, /silent shows none.
#   FILE  flash-dll | flasher | image: the file altered; none: the kit as made, which updates
#   MODE  dialog (Start pressed) | silent
# Usage: kit-check.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... FILE MODE
set -euo pipefail
altered=${9:-} mode=${10:-}
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

notebook="$kit_copy/simulated-notebook"
# The kit target carries no SHA256SUMS; the release kit, which does, needs the real port
# library and flash.dll, for which the simulator cannot stand in.
(cd "$kit_copy" && sha256sum KorrinFlash.exe Quillon.exe flash.dll ./*.Bin | sed 's|  \./|  |' >SHA256SUMS)
cp "$notebook/flash.bin" "$scenario_dir/flash-before.bin"
cp "$kit_copy/uiset.ini" "$scenario_dir/uiset-before.ini"
case $altered in
  flash-dll) file=flash.dll offset=0x60 ;;
  flasher) file=KorrinFlash.exe offset=0x60 ;;
  image) file=R341.Bin offset=0x100 ;;
  none) file= ;;
  *)
    echo "unknown file $altered" >&2
    exit 2
    ;;
esac
if [ -n "$file" ]; then
  expected_sum=$(sha256sum "$kit_copy/$file" | cut -d' ' -f1)
  byte=$(od -An -tu1 -j "$((offset))" -N1 "$kit_copy/$file" | tr -d ' ')
  printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
    dd of="$kit_copy/$file" bs=1 seek="$((offset))" conv=notrunc status=none
  found_sum=$(sha256sum "$kit_copy/$file" | cut -d' ' -f1)
  [ "$expected_sum" != "$found_sum" ] || fail "the byte of $file did not change"
  refusal="The file $file does not match the update kit. Copy the whole kit again."
  kit_line="Kit check: $file refused, SHA-256 expected $expected_sum, found $found_sum"
fi

case $mode in
  dialog)
    start_launcher
    case $altered in
      flash-dll)
        check_no_dialog_behind_box Error
        drive box 1 wait-gone
        expect_box Error "$refusal"
        code=29
        ;;
      flasher)
        drive window '#32770' '' click '#1000' box 1 wait-gone
        expect_box Error "$refusal"
        code=29
        ;;
      *)
        drive window '#32770' '' click '#1000' wait-gone
        [ "$altered" = image ] && expect_box Korrin "$refusal"
        code=0
        ;;
    esac
    check_exit_code "$code" 120
    ;;
  silent)
    run_silent
    code=0
    [ "$altered" = none ] || code=29
    [ "$launcher_exit" = "$code" ] || fail "Quillon.exe /silent ended with $launcher_exit, expected $code"
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

check_transcript
log=$(tr -d '\r' <"$kit_copy/KorrinFlash.log" 2>/dev/null || true)
case $altered in
  none)
    [ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] ||
      fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
    difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
      fail "the flash does not hold R341.Bin: $difference"
    grep -q '^Kit check: ' <<<"$log" && fail "a file of the kit as made was refused: $log"
    ;;
  *)
    cmp -s "$scenario_dir/flash-before.bin" "$notebook/flash.bin" || fail "the flash changed"
    grep -qxF "$kit_line" <<<"$log" || fail "the run log has no line '$kit_line': $log"
    if [ "$altered" = image ]; then
      # The flasher ran, refused the image and reported: 1 and "Fail" for a person, 29
      # passed on by /silent.
      [ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = Fail ] ||
        fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
      flasher_code=1
      [ "$mode" = silent ] && flasher_code=29
      grep -qx "Exit code: $flasher_code" <<<"$log" || fail "the flasher did not end with $flasher_code: $log"
      grep -qx 'Chip ID: not identified' <<<"$log" || fail "the flasher spoke to the EC: $log"
    else
      check_flasher_not_started
      grep -q '^== KorrinFlash run ==' <<<"$log" && fail "the flasher ran: $log"
      cmp -s "$scenario_dir/uiset-before.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
      grep -qx "Exit code: 29" <<<"$log" || fail "Quillon's block has no exit code 29: $log"
    fi
    ;;
esac
scenario_end

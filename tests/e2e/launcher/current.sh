#!/usr/bin/env bash
# Quillon reads the running EC firmware version (KorrinFlash.exe /version) before it
# flashes. The notebook's machine is the kit's; "runs R341" writes R341.Bin over the start
# of its flash, so its EC shows 3.41, the target version of its row (3D52 KR2R R341 "3.41").
#   silent-current      /silent on a notebook that runs R341: 26, nothing written or flashed
#   silent-force        /silent /force on the same notebook: flashed and verified anyway, 0
#   check-current       /check on it: one line, "current", 0, nothing written or flashed
#   check-out-of-date   /check on the kit's notebook as it comes (3.30): "update applies", 27
#   silent-newer        /silent on a notebook that runs R356 (3.56, after 3.41 in the kit's
#                       hexadecimal minor): 31, nothing written or flashed
#   force-newer         /silent /force on it: R341 flashed and verified, 0
#   check-newer         /check on it: "newer than the target", 0, nothing written or flashed
# Every outcome: no message box from any program.
# Usage: current.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... OUTCOME
set -euo pipefail
outcome=${9:-}
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

notebook="$kit_copy/simulated-notebook"
runs_image() { dd if="$kit_copy/$1.Bin" of="$notebook/flash.bin" conv=notrunc status=none; }
runs_r341() { runs_image R341; }

# check_outcome CODE LINE: the exit code and standard output, which is that one line.
check_outcome() {
  [ "$launcher_exit" = "$1" ] || fail "Quillon.exe ended with $launcher_exit, expected $1"
  [ "$(tr -d '\r' <"$scenario_dir/stdout.txt")" = "Quillon: $2; exit code $1" ] ||
    fail "standard output: $(cat "$scenario_dir/stdout.txt")"
}

# check_nothing_flashed: flash, uiset.ini and Flash_log.txt as they were; the version
# readout's block (in the detection runs' log) and file are there.
check_nothing_flashed() {
  cmp -s "$scenario_dir/flash-before.bin" "$notebook/flash.bin" || fail "the flash changed"
  cmp -s "$scenario_dir/uiset-before.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
  [ ! -e "$kit_copy/Flash_log.txt" ] || fail "a flash ran: $(cat "$kit_copy/Flash_log.txt")"
  [ "$(tr -d '\r' <"$kit_copy/EC_version.txt" 2>/dev/null)" = "$1" ] ||
    fail "EC_version.txt: $(cat "$kit_copy/EC_version.txt" 2>&1)"
  check_run_log_block "$kit_copy/KorrinFlash-check.log" KorrinFlash "Mode: version only" "EC version: $1" \
    "Result: version read" "Exit code: 0"
}

# check_detection_block LINE...: Quillon's /check block is in the detection runs' log, and
# the flash runs' KorrinFlash.log was not written.
check_detection_block() {
  check_run_log_block "$kit_copy/KorrinFlash-check.log" Quillon "$@"
  [ ! -e "$kit_copy/KorrinFlash.log" ] || fail "a detection run wrote KorrinFlash.log: $(cat "$kit_copy/KorrinFlash.log")"
}

case $outcome in
  silent-current | silent-force | check-current) runs_r341 ;;
  silent-newer | force-newer | check-newer) runs_image R356 ;;
  check-out-of-date) ;;
  *)
    echo "unknown outcome $outcome" >&2
    exit 2
    ;;
esac
cp "$notebook/flash.bin" "$scenario_dir/flash-before.bin"
cp "$kit_copy/uiset.ini" "$scenario_dir/uiset-before.ini"

case $outcome in
  silent-current)
    run_launcher_to_end /silent
    result="EC firmware version 3.41 already runs, nothing flashed"
    check_outcome 26 "$result"
    check_nothing_flashed 3.41
    check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Mode: silent" "Image: R341.Bin" \
      "Target version: 3.41" "Running version: 3.41" "Result: $result" "Exit code: 26"
    ;;
  silent-newer)
    run_launcher_to_end /silent
    result="EC firmware version 3.56 runs, newer than the target 3.41, nothing flashed"
    check_outcome 31 "$result"
    check_nothing_flashed 3.56
    check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Mode: silent" "Image: R341.Bin" \
      "Target version: 3.41" "Running version: 3.56" "Result: $result" "Exit code: 31"
    ;;
  silent-force | force-newer)
    run_launcher_to_end /silent /force
    [ "$launcher_exit" = 0 ] || fail "Quillon.exe /silent /force ended with $launcher_exit, expected 0"
    [ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] ||
      fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
    difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
      fail "the flash does not hold R341.Bin: $difference"
    grep -qx 'violations=0' "$notebook/state.txt" || fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
    check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Mode: silent, forced" "Target version: 3.41" \
      "Result: started KorrinFlash.exe /unattended, it ended with 0" "Exit code: 0"
    # Read only after the flash, to confirm it.
    [ "$(grep -c '^Mode: version only' "$kit_copy/KorrinFlash-check.log" 2>/dev/null)" = 1 ] ||
      fail "the version was read before the flash despite /force"
    ;;
  check-current)
    run_launcher_to_end /check
    check_outcome 0 "board 3D52, model KR2R, image R341.Bin, running version 3.41, target version 3.41, current"
    check_nothing_flashed 3.41
    check_detection_block "Mode: check" "Result: current" "Exit code: 0"
    ;;
  check-newer)
    run_launcher_to_end /check
    check_outcome 0 "board 3D52, model KR2R, image R341.Bin, running version 3.56, target version 3.41, newer than the target"
    check_nothing_flashed 3.56
    check_detection_block "Mode: check" "Running version: 3.56" \
      "Result: newer than the target" "Exit code: 0"
    ;;
  check-out-of-date)
    run_launcher_to_end /check
    check_outcome 27 "board 3D52, model KR2R, image R341.Bin, running version 3.30, target version 3.41, update applies"
    check_nothing_flashed 3.30
    check_detection_block "Mode: check" "Running version: 3.30" \
      "Result: update applies" "Exit code: 27"
    ;;
esac
check_transcript
scenario_end

#!/usr/bin/env bash
# Quillon.exe /silent, one outcome per run, on the kit as shipped and a notebook of another
# model than the one its uiset.ini names (BIOS codes 3D42/KR2S, so image R356, target 3.56,
# EC firmware 3.30): no message box from any program, the exit code, and the outcome named
# on standard output and in Quillon's block of KorrinFlash.log, with the image it chose; a
# flasher that ran wrote its own block first.
#   verified       the whole chain: the image of the machine flashed and verified, 0
#   flash-fails    a bit that will not program fails the verify after the first erase: the
#                  flasher's 25 (partly written) passed on
#   nothing-changed  the EC refuses flash mode: the flasher's 24 (nothing erased) passed on
#   reboot-code    /rebootcode passed on to the flasher: the verified update ends with 3010
#   log-copy       /log=PATH passed on: PATH holds every block of the run, as the kit's two
#                  run logs do
#   first-line-not-info  uiset.ini's first line is not "[Info]": the name goes under a section
#                  of its own at the end, which the flasher never reads: 15, nothing flashed
#   no-flasher     KorrinFlash.exe missing from the kit: 16
#   any refusal of the table in scenario-lib.sh: its code, its box's text as the result
# Usage: silent.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... OUTCOME
set -euo pipefail
outcome=${9:-}
source "$(dirname "$0")/scenario-lib.sh"
[ "$outcome" = kit-path-too-long ] && kit_folder=$kit_folder_too_long
scenario_begin "$@"

started="started KorrinFlash.exe /unattended, it ended with"
identify 3D42 KR2S
cp "$kit_copy/uiset.ini" "$scenario_dir/uiset-before.ini"
# What the outcome leaves: the image Quillon names (the machine's R356 once it has chosen),
# the blocks of KorrinFlash.log in order, and whether uiset.ini stays as it was. R356's row
# names its target version, so once Quillon has chosen it reads the running version through
# the flasher's /version run (its block in the detection runs' KorrinFlash-check.log), then
# flashes (the flasher's block, then Quillon's). A verified flash is confirmed: the running
# version is read again after it (a second block in KorrinFlash-check.log).
read_then_flash="KorrinFlash Quillon"
image=R356.Bin blocks="Quillon" settings_kept=0 readout=1
case $outcome in
  verified)
    code=0 result="$started 0" blocks=$read_then_flash readout=2
    ;;
  flash-fails)
    # A padding byte of the image's identity block, programmed to 0x00.
    set_machine stuck-bit-address 0x10F
    set_machine stuck-bit-mask 0x01
    code=25 result="$started 25" blocks=$read_then_flash
    ;;
  nothing-changed)
    set_machine ack-override 0x00
    cp "$kit_copy/simulated-notebook/flash.bin" "$scenario_dir/flash-before.bin"
    code=24 result="$started 24" blocks=$read_then_flash
    ;;
  reboot-code)
    silent_switches=(/rebootcode)
    code=3010 result="started KorrinFlash.exe /unattended /rebootcode, it ended with 3010" blocks=$read_then_flash readout=2
    ;;
  log-copy)
    mkdir -p "$prefix/drive_c/collected"
    silent_switches=('/log=C:\collected\ec update.log')
    code=0 blocks=$read_then_flash readout=2
    result="started KorrinFlash.exe /unattended /log=\"C:\\collected\\ec update.log\", it ended with 0"
    ;;
  no-flasher)
    rm "$kit_copy/KorrinFlash.exe"
    readout=0 code=16 result="KorrinFlash.exe /unattended could not be started or waited for, system error 2"
    ;;
  first-line-not-info)
    sed -i '1s/^.*\r$/[Setup]\r/' "$kit_copy/uiset.ini"
    code=15 result="Can not write the ini file."
    ;;
  *)
    set_up_refusal "$outcome"
    code=$refusal_code result=$refusal_text settings_kept=1
    # Only a settings file that cannot be written stops Quillon after it has chosen (and
    # read the running version).
    if [ "$outcome" != settings-not-writable ]; then
      image="none chosen" readout=0
    fi
    ;;
esac
run_silent

check_transcript
check_silent_outcome "$code" "$result" "$image"
# Each block's mode and outcome, and Quillon's reading of the running version, name the
# run that is missing or too many.
check_blocks() {
  [ "$(sed -n 's/^== \(.*\) run ==\r$/\1/p' "$kit_copy/$1" 2>/dev/null | tr '\n' ' ')" = "${2:+$2 }" ] ||
    fail "$1's blocks are not '$2': $(grep -E '^(== |Mode:|Running version:|Result:|Exit code:)' \
      "$kit_copy/$1" 2>&1 | tr -d '\r' | tr '\n' ' '); EC_version.txt: $(tr -d '\r' \
      <"$kit_copy/EC_version.txt" 2>&1); Wine's errors: $(head -c 600 "$scenario_dir/stderr.txt" | tr '\n' ' ')"
}
check_blocks KorrinFlash.log "$blocks"
readout_blocks=$(for _ in $(seq "$readout"); do printf 'KorrinFlash '; done)
readout_blocks=${readout_blocks% }
check_blocks KorrinFlash-check.log "$readout_blocks"
if [ "$settings_kept" = 1 ] && [ -f "$kit_copy/uiset.ini" ]; then
  cmp -s "$scenario_dir/uiset-before.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
fi
notebook="$kit_copy/simulated-notebook"
case $code in
  0 | 3010 | 24 | 25)
    expected_log=PASS
    case $code in 24 | 25) expected_log=Fail ;; esac
    [ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = "$expected_log" ] ||
      fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
    grep -qx "BinName=R356"$'\r' "$kit_copy/uiset.ini" || fail "uiset.ini does not name R356"
    grep -qx "Result: $expected_log"$'\r' "$kit_copy/KorrinFlash.log" || fail "the flasher's block has no result $expected_log"
    ;;
  *) check_flasher_not_started ;;
esac
if [ "$code" = 24 ]; then
  cmp -s "$scenario_dir/flash-before.bin" "$notebook/flash.bin" || fail "nothing was to be erased, but the flash changed"
fi
if [ "$outcome" = log-copy ]; then
  # In the order the runs ended, each block whole: the readout, the flash, the readout that
  # confirms it, Quillon's.
  block() { awk -v n="$2" 'BEGIN { RS = "\r\n\r\n"; ORS = "\r\n\r\n" } NR == n' "$kit_copy/$1"; }
  cmp -s <(block KorrinFlash-check.log 1; block KorrinFlash.log 1; block KorrinFlash-check.log 2
    block KorrinFlash.log 2) "$prefix/drive_c/collected/ec update.log" ||
    fail "the copy differs from the two run logs: $(cat "$prefix/drive_c/collected/ec update.log" 2>&1)"
fi
if [ "$code" = 0 ] || [ "$code" = 3010 ]; then
  difference=$(simulated_flash_holds "$kit_copy/R356.Bin" "$notebook/flash.bin") ||
    fail "the flash does not hold R356.Bin: $difference"
  grep -qx 'violations=0' "$notebook/state.txt" || fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
fi
scenario_end

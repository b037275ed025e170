#!/usr/bin/env bash
# Quillon.exe /silent, one outcome per run: no message box from any program, the exit code,
# and the outcome named in KorrinFlash.log and on standard output.
#   verified       the whole chain: the image of the machine flashed and verified, 0
#   flash-fails    a bit that will not program fails the verify after the first erase: the
#                  flasher's 25 (partly written) passed on
#   nothing-changed  the EC refuses flash mode: the flasher's 24 (nothing erased) passed on
#   reboot-code    /rebootcode passed on to the flasher: the verified update ends with 3010
#   log-copy       /log=PATH passed on: PATH holds both programs' blocks of the run, as the
#                  kit's run log does
#   no-flash-dll   11;  no-update  12;  kit-path-too-long  13;  settings-not-writable  15
#   no-flasher     KorrinFlash.exe missing from the kit: 16
# Usage: silent.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... OUTCOME
set -euo pipefail
outcome=${9:-}
[ "$outcome" = kit-path-too-long ] && kit_folder="Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..113})"
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

started="started KorrinFlash.exe /unattended, it ended with"
sed -i 's/^BinName=.*\r$/BinName=R356\r/' "$kit_copy/uiset.ini"  # not the image the launcher picks
cp "$kit_copy/uiset.ini" "$scenario_dir/uiset-before.ini"
settings_kept=1
case $outcome in
  verified)
    code=0 result="$started 0" settings_kept=0
    ;;
  flash-fails)
    # A padding byte of the image's identity block, programmed to 0x00.
    set_machine stuck-bit-address 0x10F
    set_machine stuck-bit-mask 0x01
    code=25 result="$started 25" settings_kept=0
    ;;
  nothing-changed)
    set_machine ack-override 0x00
    cp "$kit_copy/simulated-notebook/flash.bin" "$scenario_dir/flash-before.bin"
    code=24 result="$started 24" settings_kept=0
    ;;
  reboot-code)
    silent_switches=(/rebootcode)
    code=3010 result="started KorrinFlash.exe /unattended /rebootcode, it ended with 3010" settings_kept=0
    ;;
  log-copy)
    mkdir -p "$prefix/drive_c/collected"
    silent_switches=('/log=C:\collected\ec update.log')
    code=0 settings_kept=0
    result="started KorrinFlash.exe /unattended /log=\"C:\\collected\\ec update.log\", it ended with 0"
    ;;
  no-flash-dll)
    rm "$kit_copy/flash.dll"
    code=11 result="Load flash.dll failed!"
    ;;
  no-update)
    identify 3D42 KR2K 1609
    code=12 result="You do not need to update firmware."
    ;;
  kit-path-too-long)
    code=13 result="The path of the update folder is too long. Copy the update files to a folder with a shorter \
path and start again."
    ;;
  settings-not-writable)
    rm "$kit_copy/uiset.ini"
    mkdir "$kit_copy/uiset.ini"  # as root, neither attributes nor modes stop the write
    code=15 result="Can not write the ini file."
    ;;
  no-flasher)
    rm "$kit_copy/KorrinFlash.exe"
    code=16 result="KorrinFlash.exe /unattended could not be started or waited for, system error 2"
    settings_kept=0
    ;;
  *)
    echo "unknown outcome $outcome" >&2
    exit 2
    ;;
esac
run_silent

check_transcript
check_silent_outcome "$code" "$result"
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
    grep -qx "BinName=R341"$'\r' "$kit_copy/uiset.ini" || fail "uiset.ini does not name R341"
    grep -qx "Result: $expected_log"$'\r' "$kit_copy/KorrinFlash.log" || fail "the flasher's block has no result $expected_log"
    ;;
  *) check_flasher_not_started ;;
esac
if [ "$code" = 24 ]; then
  cmp -s "$scenario_dir/flash-before.bin" "$notebook/flash.bin" || fail "nothing was to be erased, but the flash changed"
fi
if [ "$outcome" = log-copy ]; then
  cmp -s "$kit_copy/KorrinFlash.log" "$prefix/drive_c/collected/ec update.log" ||
    fail "the copy differs from the run log: $(cat "$prefix/drive_c/collected/ec update.log" 2>&1)"
fi
if [ "$code" = 0 ] || [ "$code" = 3010 ]; then
  difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
    fail "the flash does not hold R341.Bin: $difference"
  grep -qx 'violations=0' "$notebook/state.txt" || fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
fi
scenario_end

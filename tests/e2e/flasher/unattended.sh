#!/usr/bin/env bash
# KorrinFlash.exe /unattended, one outcome per exit code, with no message box ever showing
# (the driver watches until the flasher has ended): the texts a box would have shown on
# standard output and in the run log's block, which names the outcome and the exit code;
# Flash_log.txt of an earlier run never survives.
#   verified      uiset.ini asks for neither the automatic flash nor silence but for the
#                 warning: the silent flash all the same, exit 0, uiset.ini kept as it was
#   flash-fails   a bit of the flash will not program: exit 25 (partly written), "Fail"
#   no-settings   no uiset.ini: exit 20, nothing flashed, no uiset.ini left behind
#   no-image      BinName names no file: exit 21, nothing flashed
#   flash-log-stays  the old Flash_log.txt cannot be removed (a folder of that name, not
#                 empty): exit 23, nothing flashed, the port library not even installed
# Usage: unattended.sh KIT DRIVER WORK ARTIFACTS NAME verified|flash-fails|no-settings|no-image|flash-log-stays
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

outcome=$1
# A flash on a chip with datasheet busy times takes seconds, longer on a loaded host.
flash_limit=80
printf 'PASS\r\n' >"$kit_dir/Flash_log.txt"
case $outcome in
  verified)
    set_setting AutoFlash 0
    set_setting "Warring Show" 1
    set_setting SilentRun 0
    run_unattended "$flash_limit"
    check_exit_code 0
    check_file Flash_log.txt 'PASS\r\n'
    check_run_log "Mode: unattended" "$(run_log_image_line "$kit_dir/R341.Bin")" "Result: PASS" "Exit code: 0"
    check_settings_kept
    check_flash_holds R341.Bin
    check_machine_left_alone
    ;;
  flash-fails)
    # A padding byte of the image's identity block, programmed to 0x00.
    set_machine stuck-bit-address 0x10F
    set_machine stuck-bit-mask 0x01
    run_unattended "$flash_limit"
    check_exit_code 25
    check_file Flash_log.txt 'Fail\r\n'
    check_run_log "Mode: unattended" "Result: Fail" "Exit code: 25"
    check_settings_kept
    check_machine_state flash-mode=0 keyboard-enabled=1
    ;;
  no-settings)
    rm "$kit_dir/uiset.ini"
    run_unattended
    check_exit_code 20
    check_stdout 'ini Load fail,pls check uiset.ini!!\r\n'
    check_run_log "Mode: unattended" "Message: ini Load fail,pls check uiset.ini!!" \
      "Result: uiset.ini missing or unreadable" "Exit code: 20"
    check_no_file uiset.ini
    check_no_file Flash_log.txt
    check_flash_unchanged
    ;;
  no-image)
    set_setting BinName R999
    run_unattended
    check_exit_code 21
    check_stdout "Can't read Bin file!!\\r\\n"
    check_run_log "Mode: unattended" "Image: R999.Bin, not opened" "Message: Can't read Bin file!!" \
      "Result: image not opened" "Exit code: 21"
    check_no_file Flash_log.txt
    check_settings_kept
    check_flash_unchanged
    check_machine_left_alone
    ;;
  flash-log-stays)
    rm "$kit_dir/Flash_log.txt"
    mkdir -p "$kit_dir/Flash_log.txt/PASS"
    run_unattended
    check_exit_code 23
    check_stdout 'Flash_log.txt of an earlier run cannot be removed, nothing flashed\r\n'
    check_run_log "Mode: unattended" "Image: -" \
      "Result: Flash_log.txt of an earlier run cannot be removed, nothing flashed" "Exit code: 23"
    [ -d "$kit_dir/Flash_log.txt/PASS" ] || fail "the folder Flash_log.txt was changed"
    [ ! -e "$prefix/drive_c/windows/system32/inpout32.dll" ] || fail "the port library was installed"
    check_settings_kept
    check_flash_unchanged
    ;;
  *)
    echo "unknown outcome $outcome" >&2
    exit 2
    ;;
esac
check_transcript
scenario_end

#!/usr/bin/env bash
# The automatic flash started with the backup switch. written: Flash_backup.bin holds the
# flash as it was over the banks the image covers, and the run goes on to PASS.
# read-only-folder: the program's folder cannot be written, so neither can the backup: the
# run fails before anything is erased and the machine is back to normal.
# Usage: backup.sh KIT DRIVER WORK ARTIFACTS NAME written|read-only-folder
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

image=$(sed -n 's/^BinName=\(.*\)\r$/\1/p' "$kit_dir/uiset.ini").Bin
case $1 in
  written)
    flasher_arguments=(/backup)
    run_flasher
    check_transcript
    check_exit_code 0
    check_file Flash_log.txt 'PASS\r\n'
    covered=$((($(stat -c %s "$kit_dir/$image") + 0xFFFF) / 0x10000 * 0x10000))
    cmp -s <(head -c "$covered" "$scenario_dir/flash-before.bin") "$kit_dir/Flash_backup.bin" ||
      fail "Flash_backup.bin is not the flash's first $covered bytes as they were"
    cmp -s <(head -c "$covered" "$scenario_dir/flash-before.bin") <(head -c "$covered" "$kit_dir/$image") &&
      fail "the flash held the image already: the backup proves nothing"
    check_run_log "Backup: Flash_backup.bin written" "Result: PASS"
    check_flash_holds "$image"
    check_machine_left_alone
    ;;
  read-only-folder)
    flasher_arguments=(-Backup)
    # As root only the immutable attribute keeps a program from writing a folder.
    chattr +i "$kit_dir" || { fail "chattr +i is needed to make the folder read-only"; scenario_end; }
    trap 'chattr -i "$kit_dir"' EXIT
    run_flasher
    chattr -i "$kit_dir"
    check_transcript
    check_exit_code 1
    check_no_file Flash_backup.bin
    check_flash_unchanged
    check_machine_left_alone
    ;;
  *)
    echo "unknown case $1" >&2
    exit 2
    ;;
esac
scenario_end

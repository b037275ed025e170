#!/usr/bin/env bash
# The automatic flash started with the backup switch; the backups and the run log belong
# in the program's folder, not the working folder the flasher runs in.
# written: two runs, each with a backup of its own. Beside a backup of an earlier day, the
# first run writes Flash_backup-YYYYMMDD-HHMMSS.bin holding the flash as it was over the
# banks the image covers, and goes on to PASS; its run-log block names that file and its
# SHA-256. A second run (a retry) writes a new file beside it: no earlier backup changes.
# No temporary file is left behind.
# read-only-folder: the program's folder takes no new file, so the backup cannot be
# written; the run log, which is there already, takes the run's block: it names the
# backup not written and no bank erased. The run fails (Flash_log.txt "Fail" in the
# working folder), the earlier backup and the flash are as they were, the machine back to
# normal.
# Usage: backup.sh KIT DRIVER WORK ARTIFACTS NAME written|read-only-folder
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

image=$(sed -n 's/^BinName=\(.*\)\r$/\1/p' "$kit_dir/uiset.ini").Bin
earlier=Flash_backup-20200101-000000.bin
backup_name='Flash_backup-[0-9]\{8\}-[0-9]\{6\}\.bin'
printf 'a backup of an earlier day' >"$program_dir/$earlier"
cp "$program_dir/$earlier" "$scenario_dir/earlier-backup.bin"

# new_backups: the backup files in the program's folder other than the earlier day's, one
# a line.
new_backups() {
  (cd "$program_dir" && ls -1 Flash_backup-*.bin 2>/dev/null | grep -vx "$earlier") || true
}

# check_earlier_backups_kept FILE...: the earlier day's backup and these files hold what
# they held when they were written.
check_earlier_backups_kept() {
  local name
  cmp -s "$scenario_dir/earlier-backup.bin" "$program_dir/$earlier" || fail "the earlier backup $earlier changed"
  for name in "$@"; do
    cmp -s "$scenario_dir/$name" "$program_dir/$name" || fail "the backup $name changed"
  done
}

# backup_line NAME: the run log's line for this backup in the program's folder.
backup_line() {
  echo "Backup: $1, $(stat -c %s "$program_dir/$1") bytes, SHA-256 $(sha256sum "$program_dir/$1" | cut -d' ' -f1)"
}

check_no_temporary_file() {
  local left
  left=$(cd "$program_dir" && ls -1 ./*.tmp 2>/dev/null || true)
  [ -z "$left" ] || fail "temporary files left: $left"
}

case $1 in
  written)
    flasher_arguments=(/backup)
    run_flasher
    check_exit_code 0
    check_file Flash_log.txt 'PASS\r\n'
    first=$(new_backups)
    if ! [[ "$first" =~ ^Flash_backup-[0-9]{8}-[0-9]{6}\.bin$ ]]; then
      fail "not one new backup named Flash_backup-YYYYMMDD-HHMMSS.bin: '$first'"
      scenario_end
    fi
    covered=$((($(stat -c %s "$kit_dir/$image") + 0xFFFF) / 0x10000 * 0x10000))
    cmp -s <(head -c "$covered" "$scenario_dir/flash-before.bin") "$program_dir/$first" ||
      fail "$first is not the flash's first $covered bytes as they were"
    cmp -s <(head -c "$covered" "$scenario_dir/flash-before.bin") <(head -c "$covered" "$kit_dir/$image") &&
      fail "the flash held the image already: the backup proves nothing"
    check_run_log "$(run_log_image_line "$kit_dir/$image")" \
      "$(backup_line "$first")" "Result: PASS"
    check_flash_holds "$image"
    check_machine_left_alone
    check_earlier_backups_kept
    check_no_temporary_file
    cp "$program_dir/$first" "$scenario_dir/$first"

    # The retry: a name of its own (the first run took seconds), the first backup kept.
    mv "$program_dir/KorrinFlash.log" "$scenario_dir/KorrinFlash-first-run.log"
    cp "$notebook_dir/flash.bin" "$scenario_dir/flash-before-retry.bin"
    run_flasher
    check_exit_code 0
    second=$(new_backups | grep -vx "$first" || true)
    [[ "$second" =~ ^Flash_backup-[0-9]{8}-[0-9]{6}\.bin$ ]] || fail "the retry wrote no backup of its own: '$second'"
    [ "$(new_backups | wc -l)" = 2 ] || fail "backups after the retry: $(new_backups | tr '\n' ' ')"
    if [ -f "$program_dir/$second" ]; then
      cmp -s <(head -c "$covered" "$scenario_dir/flash-before-retry.bin") "$program_dir/$second" ||
        fail "$second is not the flash as the retry found it"
      check_run_log "$(backup_line "$second")" "Result: PASS"
    fi
    check_earlier_backups_kept "$first"
    check_no_temporary_file
    check_transcript
    ;;
  read-only-folder)
    flasher_arguments=(-Backup)
    : >"$program_dir/KorrinFlash.log"
    # As root only the immutable attribute keeps a program from making a file in a folder;
    # the files already there can still be written.
    chattr +i "$program_dir" || abort_scenario "chattr +i is needed to make the folder read-only"
    trap 'chattr -i "$program_dir"; scenario_cleanup' EXIT
    run_flasher
    chattr -i "$program_dir"
    check_transcript
    check_exit_code 1
    check_file Flash_log.txt 'Fail\r\n'
    check_run_log "Mode: automatic silent" "$(run_log_image_line "$kit_dir/$image")" "Chip ID: [0-9A-F ]*" \
      "Backup: $backup_name not written" "Banks: none erased" "Result: Fail" "Exit code: 1"
    check_earlier_backups_kept
    check_flash_unchanged
    check_machine_left_alone
    ;;
  *)
    echo "unknown case $1" >&2
    exit 2
    ;;
esac
scenario_end

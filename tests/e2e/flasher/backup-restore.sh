#!/usr/bin/env bash
# A technician's restore on a kit that checks itself (SHA256SUMS in the program's folder
# over the program and the images, which cannot list a backup): an automatic flash with
# /backup writes Flash_backup-YYYYMMDD-HHMMSS.bin and PASSes; then the manual tools
# ("Load *.Bin", "Flash") put that backup back. The restore's run-log block says the backup
# was taken as one the log records, and the flash is afterwards byte for byte what it was
# before the first run: the backup over the banks it holds, the rest untouched.
# Usage: backup-restore.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

image=$(sed -n 's/^BinName=\(.*\)\r$/\1/p' "$kit_dir/uiset.ini").Bin
{
  (cd "$program_dir" && sha256sum KorrinFlash.exe)
  (cd "$kit_dir" && sha256sum ./*.Bin | sed 's|  \./|  |')
} >"$program_dir/SHA256SUMS"

flasher_arguments=(/backup)
run_flasher
check_exit_code 0
check_flash_holds "$image"
backup=$(cd "$program_dir" && ls -1 Flash_backup-*.bin 2>/dev/null || true)
[[ "$backup" =~ ^Flash_backup-[0-9]{8}-[0-9]{6}\.bin$ ]] || abort_scenario "not one backup written: '$backup'"
cmp -s <(head -c "$(stat -c %s "$program_dir/$backup")" "$scenario_dir/flash-before.bin") "$program_dir/$backup" ||
  abort_scenario "$backup is not the flash as it was"
check_run_log "Backup: $backup, $(stat -c %s "$program_dir/$backup") bytes, SHA-256 $(sha256sum "$program_dir/$backup" | cut -d' ' -f1)" \
  "Result: PASS"
cp "$program_dir/KorrinFlash.log" "$scenario_dir/KorrinFlash-backup-run.log"

# The backup lies in the program's folder; the window takes a path of at most 99
# characters, so it is loaded through a drive mapped to that folder.
ln -sfn "$program_dir" "$prefix/dosdevices/p:"
backup_path="P:\\$backup"
flasher_arguments=()
set_setting AutoFlash 0
run_flasher window TForm1 '*' \
  click 'Load *.Bin' open-file "$backup_path" wait-text 'right-of:Status :' Ready \
  click Flash box 1 wait-text 'right-of:Status :' 'CheckSum OK!!' wait-enabled Flash close wait-gone
expect_box Korrin "Please save the document is in use and turn off the use of the program before Flash EC!!"
check_transcript
check_exit_code 0
check_flash_unchanged
check_machine_left_alone

# The restore's block: what the log holds past the backup run's.
tail -c +$(($(stat -c %s "$scenario_dir/KorrinFlash-backup-run.log") + 1)) "$program_dir/KorrinFlash.log" \
  >"$scenario_dir/KorrinFlash-restore.log"
check_run_log_block "$scenario_dir/KorrinFlash-restore.log" KorrinFlash "Mode: manual" \
  "Restore: $backup not listed in SHA256SUMS, taken as a backup the run log records" "Result: PASS"
scenario_end

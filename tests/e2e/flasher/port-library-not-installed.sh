#!/usr/bin/env bash
# The carried port library cannot be written to the system directory (a folder of its name
# stands there): the error names the file and the system's reason, and the flasher goes on
# without a port library, as if the box had been answered: its automatic flash fails with no
# port traffic at all (the simulated machine is never opened), exit 1 (with /unattended 24:
# nothing changed), Flash_log.txt "Fail", the run log's block with no chip, no bank and no end command; the flash as it was,
# the folder in the system directory untouched and no temporary file left there.
#   attended    the kit's silent automatic flash: the error box, answered
#   unattended  /unattended: no box; the text on standard output and as the block's Message
# Usage: port-library-not-installed.sh KIT DRIVER WORK ARTIFACTS NAME attended|unattended
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

system_directory="$prefix/drive_c/windows/system32"
mkdir -p "$system_directory/inpout32.dll/kept"
# Wine's text for the system's reason.
refusal='Cannot write file "C:\windows\system32\inpout32.dll". Access denied.'
case $1 in
  attended)
    code=1
    run_flasher box 1
    expect_box KorrinFlash "$refusal"
    check_run_log "Mode: automatic silent" "Chip ID: not identified" "Banks: none erased" "End command: not sent" \
      "Result: Fail" "Exit code: 1"
    ;;
  unattended)
    code=24
    run_unattended
    check_stdout "$(printf '%s' "$refusal" | sed 's/\\/\\\\/g')\\r\\n"
    check_run_log "Mode: unattended" "Chip ID: not identified" "Banks: none erased" "End command: not sent" \
      "Message: $(printf '%s' "$refusal" | sed 's/[][\.*^$]/\\&/g')" "Result: Fail" "Exit code: 24"
    ;;
  *)
    echo "unknown case $1" >&2
    exit 2
    ;;
esac

check_transcript
check_exit_code "$code"
check_file Flash_log.txt 'Fail\r\n'
[ ! -e "$notebook_dir/state.txt" ] || fail "the simulated machine was opened: $(tr '\n' ' ' <"$notebook_dir/state.txt")"
check_flash_unchanged
check_settings_kept
[ -d "$system_directory/inpout32.dll/kept" ] || fail "the folder inpout32.dll in the system directory changed"
[ ! -e "$system_directory/inpout32.dll.tmp" ] || fail "the port library's temporary file was left behind"
scenario_end

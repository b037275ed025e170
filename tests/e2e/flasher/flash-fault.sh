#!/usr/bin/env bash
# An automatic flash that fails on the machine's side: the EC refuses flash mode, or a bit
# of the flash will not program so the verify fails. Exit 1, "Fail", and the machine back
# to normal: keyboard enabled, EC out of flash mode.
# Usage: flash-fault.sh KIT DRIVER WORK ARTIFACTS NAME ack-refused|verify-fails
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

fault=$1
case $fault in
  ack-refused)
    set_machine ack-override 0x55
    ;;
  verify-fails)
    # A padding byte of the image's identity block, programmed to 0x00.
    set_machine stuck-bit-address 0x10F
    set_machine stuck-bit-mask 0x01
    ;;
  *)
    echo "unknown fault $fault" >&2
    exit 2
    ;;
esac
run_flasher

check_transcript
check_exit_code 1
check_file Flash_log.txt 'Fail\r\n'
check_run_log "Mode: automatic silent" "Result: Fail" "Exit code: 1"
check_settings_kept
if [ "$fault" = ack-refused ]; then
  check_flash_unchanged
  check_machine_left_alone
else
  # The failed bank's protection is restored after flash mode has ended, so the EC sees
  # those follow-mode bytes as commands it does not know.
  check_machine_state flash-mode=0 keyboard-enabled=1
fi
scenario_end

#!/usr/bin/env bash
# An end command the machine's EC firmware does not know leaves the EC in flash mode: a
# silent automatic flash whose settings name 0xFC, or the ROM checksum tool, which always
# sends 0xFC, on a machine that ends flash mode only on 0xFE. The flasher cannot tell; the
# machine's state shows it, with the unknown 0xFC among what the EC refused. Its flash handler
# does not serve the ACPI EC ports, so each version readout that follows (the flash's, the
# shutdown's) fails its probe with a box, and EC_version.txt keeps the version read at start.
# Usage: wrong-end-command.sh KIT DRIVER WORK ARTIFACTS NAME flash|rom-tool
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5

set_machine flash-end-command 0xFE
case $1 in
  flash)
    set_setting "FlashEnd CMD" 0xFC
    run_flasher box 1 box 1
    expect_box Korrin "ACPI port Ack Fail!!PLS Check & OPEN!!"
    expect_box Korrin "ACPI port Ack Fail!!PLS Check & OPEN!!"
    check_flash_holds R341.Bin
    ;;
  rom-tool)
    set_setting AutoFlash 0
    run_flasher window TForm1 '*' \
      tab 1 click 'left-of:ROM =' wait-not 'right-of:ROM =' 0000 close box 1 wait-gone
    expect_box Korrin "ACPI port Ack Fail!!PLS Check & OPEN!!"
    check_flash_unchanged
    ;;
  *)
    echo "unknown tool $1" >&2
    exit 2
    ;;
esac

check_transcript
check_file EC_version.txt '3.30\r\n'
check_machine_state flash-mode=1 keyboard-enabled=1
grep -q '^violation=ec: unknown flash-mode command 0xFC' "$notebook_dir/state.txt" ||
  fail "no violation for the unknown 0xFC: $(tr '\n' ' ' <"$notebook_dir/state.txt")"
scenario_end

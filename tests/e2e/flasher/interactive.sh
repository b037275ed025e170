#!/usr/bin/env bash
# A person at the window: "Load *.Bin" with a path typed into the open-file dialog,
# "Flash" with its warning answered, then on the "Setting" page the two "Get" buttons,
# which show the same decimal sum for a 64 KB image, and close: exit 0. Screenshots of both
# pages. The machine's EC firmware ends flash mode on 0xFC, the ROM tool's end command,
# and the settings name it for the run too, so both leave the EC in normal mode.
# Usage: interactive.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

image=R528.Bin
image_path=$(kit_drive_path "$image")
sum=$(od -An -v -tu1 "$kit_dir/$image" | awk '{ for (i = 1; i <= NF; i++) s += $i } END { print s }')
set_setting AutoFlash 0
set_setting "FlashEnd CMD" 0xFC
set_machine flash-end-command 0xFC
run_flasher window TForm1 '*' \
  click 'Load *.Bin' open-file "$image_path" wait-text 'right-of:Status :' Ready text 'right-of:FILE PATH :' \
  click Flash box 1 wait-not 'right-of:CheckSum:' 00000 \
  text 'right-of:Status :' text 'right-of:CheckSum:' settle shot "$(shot_path main)" \
  tab 1 click 'left-of:BIN =' wait-not 'right-of:BIN =' 0000 click 'left-of:ROM =' wait-not 'right-of:ROM =' 0000 \
  text 'right-of:BIN =' text 'right-of:ROM =' settle shot "$(shot_path setting)" \
  close wait-gone
keep_shot main
keep_shot setting

expect_text 'right-of:FILE PATH :' "$image_path"
expect_box Korrin "Please save the document is in use and turn off the use of the program before Flash EC!!"
expect_text 'right-of:Status :' 'CheckSum OK!!'
expect_text 'right-of:CheckSum:' "$(printf '%06X' "$sum")"
expect_text 'right-of:BIN =' "$sum"
expect_text 'right-of:ROM =' "$sum"
check_transcript
check_exit_code 0
check_flash_holds "$image"
check_file EC_version.txt '5.28\r\n'
check_no_file Flash_log.txt
check_settings_kept
check_machine_left_alone
scenario_end

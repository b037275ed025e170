#!/usr/bin/env bash
# The automatic flash as the launcher starts it, with the power warning, silent or
# visible, on one chip model: exit 0, "PASS", the image in the flash, the new version in
# EC_version.txt, uiset.ini written back as it was read, the EC and keyboard back to
# normal, the flash protected again with no bank changed past the image. Silent: the
# window never shows. Visible: screenshots during the run (held as a bank's line goes into
# the run log) and after it (held as Flash_log.txt is written). Each KEY=VALUE goes into
# the machine file (a fault, busy times).
# Usage: auto-flash.sh KIT DRIVER WORK ARTIFACTS NAME silent|visible CHIP IMAGE VERSION [KEY=VALUE...]
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"
shift 5
mode=$1 chip=$2 image=$3 version=$4
shift 4
# A run on a chip with datasheet busy times takes seconds, longer on a loaded host: each
# wait may take longer than the driver's usual limit.
run_limit=80

set_machine chip "$chip"
for key_value in "$@"; do
  set_machine "${key_value%%=*}" "${key_value#*=}"
done
set_setting BinName "$image"
set_setting "Warring Show" 1
if [ "$mode" = silent ]; then
  set_setting SilentRun 1
  run_flasher timeout "$run_limit" box 1 unseen TForm1
else
  set_setting SilentRun 0
  run_flasher timeout "$run_limit" box 1 window TForm1 '*' \
    wait-text 'left-of:%' 50 hold "$hold_at_bank_line" shot "$(shot_path during)" release \
    hold "$hold_at_flash_log" shot "$(shot_path after)" release
  keep_shot during
  keep_shot after
fi

expect_box "Velmar EC Update" "Don't touch peripheral device or Remove AC power while EC Update processing!!"
check_transcript
check_exit_code 0
check_file Flash_log.txt 'PASS\r\n'
check_run_log "Mode: automatic $mode" "$(run_log_image_line "$kit_dir/$image.Bin")" "Result: PASS" "Exit code: 0" \
  "Backup: none"
check_file EC_version.txt "$version\\r\\n"
check_flash_holds "$image.Bin"
check_settings_kept
check_machine_left_alone
check_flash_left_protected "$image.Bin"
scenario_end

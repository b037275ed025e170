#!/usr/bin/env bash
# One flasher at a time, in the whole kit as shipped: while a visible automatic flash runs
# on a slow chip, a second KorrinFlash.exe /unattended (no box), a second one without
# switches (our box, answered), Quillon.exe /silent and Quillon.exe /check (no box, and no
# version readout started) each end with 22 and a line on standard output, and touch
# nothing: no file of the kit and not the port library in the system directory changes. A
# misspelt switch given to either program ends it with 33 and one line naming it, before it
# looks at the other flasher.
# Then the first one ends as if alone: PASS, the image in the flash, one whole block in
# the run log, uiset.ini as it was read.
# Usage: one-flasher.sh KIT DRIVER WORK ARTIFACTS NAME
set -euo pipefail
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin_in_kit "$@"

refusal="Another firmware update is running. Wait until it has ended."
port_library="$prefix/drive_c/windows/system32/inpout32.dll"

# Every file of the kit but the simulated notebook's and the run log, which the first
# flasher writes as it goes (a block of another program there is caught below), with its
# digest, and the time the port library in the system directory was last written.
kit_state() {
  (cd "$kit_dir" && find . -path ./simulated-notebook -prune -o -type f ! -name KorrinFlash.log -print0 | sort -z |
    xargs -0 sha256sum)
  stat -c '%y' "$port_library"
}

# Its window shows when the flash has begun, so the others start while it runs.
start_slow_visible_flash
kit_state >"$scenario_dir/kit-before.txt"

run_second unattended -- "$(wine_windows_path "$flasher")" /unattended
check_second unattended 22 "$refusal"

run_second default box 1 -- "$(wine_windows_path "$flasher")"
check_second default 22 "$refusal"
expect_box Korrin "$refusal"

run_second quillon -- Quillon.exe /silent
check_second quillon 22 "Quillon: $refusal; exit code 22"

run_second check -- Quillon.exe /check
check_second check 22 "Quillon: $refusal; exit code 22"

known="/ignorepower /rebootcode /log=PATH /?"
run_second quillon_misspelt -- Quillon.exe /sielnt
check_second quillon_misspelt 33 \
  "Quillon: unknown switch /sielnt, nothing done; the switches are /silent /force /check $known; exit code 33"
run_second flasher_misspelt -- "$(wine_windows_path "$flasher")" /unattended /sielnt
check_second flasher_misspelt 33 "KorrinFlash: unknown switch /sielnt, nothing done; the switches are \
/unattended /version /backup $known; exit code 33"

[ ! -e "$flasher_ended" ] || fail "the first flasher ended before the others had run: nothing was shown"
kit_state >"$scenario_dir/kit-after.txt"
cmp -s "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt" ||
  fail "the others changed the kit: $(diff "$scenario_dir/kit-before.txt" "$scenario_dir/kit-after.txt")"

wait_for_flasher timeout "$flash_limit"
check_transcript
check_exit_code 0
check_file Flash_log.txt 'PASS\r\n'
check_run_log "Mode: automatic visible" "Image: R341.Bin, .*" "Result: PASS" "Exit code: 0"
if grep -q '^== Quillon run' "$program_dir/KorrinFlash.log" "$kit_dir/KorrinFlash.log" 2>/dev/null; then
  fail "Quillon wrote a block into the running flasher's log"
fi
check_settings_kept
check_flash_holds R341.Bin
check_machine_left_alone
scenario_end

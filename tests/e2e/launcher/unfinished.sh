#!/usr/bin/env bash
# The machine's record of an unfinished update, through Quillon.exe on the kit's simulated
# notebook, whose EC shows the version its flash's first bank carries. Each outcome runs
# Quillon several times on one notebook, keeping each run's KorrinFlash.log aside:
#   bank1-fails     bank 1 fails after bank 0 (with the version bytes) was written: 25; the
#                   notebook now shows the target, yet /check says it applies (27) and
#                   /silent flashes it (0); the record then says 3.41 and /check is current
#   after-25        after that 25, a run that fails before its own first erase (flash mode
#                   refused) ends 25 too, not 24
#   ec-not-back     the EC does not take the end command and stays in flash mode: 32, the
#                   image recorded as not confirmed; /silent again flashes nothing (32)
#   cut-off-after-bank0
#                   the flasher of a /silent run ended from outside (as a tool's time-out or
#                   a task manager ends it) once bank 0 verified, before bank 1 ended: the
#                   flash holds bank 0 of the image (with the version bytes) and not bank 1,
#                   the mark stays; /check says it applies (27), /silent flashes it (0)
# Every outcome: no message box from any program.
# Usage: unfinished.sh KIT DRIVER WORK ARTIFACTS NAME HELPERS... OUTCOME
set -euo pipefail
outcome=${9:-}
source "$(dirname "$0")/scenario-lib.sh"
scenario_begin "$@"

notebook="$kit_copy/simulated-notebook"
image_sha256=$(sha256sum "$kit_copy/R341.Bin" | cut -d' ' -f1)
started="started KorrinFlash.exe /unattended, it ended with"
step=0

# run_step SWITCH...: Quillon with these switches to its end; the run's logs (the flash
# runs' and the detection runs') are kept aside.
run_step() {
  begin_step
  run_launcher_to_end "$@"
  keep_step
}

begin_step() {
  step=$((step + 1))
  rm -f "$kit_copy/KorrinFlash.log" "$kit_copy/KorrinFlash-check.log"
}

keep_step() {
  cp "$scenario_dir/stdout.txt" "$scenario_dir/stdout-$step.txt"
  cp "$kit_copy/KorrinFlash.log" "$scenario_dir/KorrinFlash-$step.log" 2>/dev/null || true
  cp "$kit_copy/KorrinFlash-check.log" "$scenario_dir/KorrinFlash-check-$step.log" 2>/dev/null || true
  cp "$notebook/state.txt" "$scenario_dir/state-$step.txt" 2>/dev/null || true
}

# expect CODE LINE: the step's exit code and its line on standard output.
expect() {
  [ "$launcher_exit" = "$1" ] || fail "step $step: Quillon.exe ended with $launcher_exit, expected $1"
  grep -qxF "Quillon: $2; exit code $1" <(tr -d '\r' <"$scenario_dir/stdout.txt") ||
    fail "step $step: standard output: $(cat "$scenario_dir/stdout.txt")"
}

# record_value NAME: the value of the machine's record in the prefix's registry, where the
# 32-bit view keeps it: under Wow6432Node on a 64-bit prefix, whichever build wrote it;
# empty when it is not there.
record_value() {
  local key='Software\\\\KorrinFlash'
  if [ -d "$prefix/drive_c/windows/syswow64" ]; then key='Software\\\\Wow6432Node\\\\KorrinFlash'; fi
  wine_wait_server "$prefix"
  awk -v name="\"$1\"" -v key="$key" '
    /^\[/ { inside = index($0, "[" key "]") == 1 }
    inside && index($0, name "=") == 1 { value = substr($0, length(name) + 2); gsub(/^"|"$/, "", value); print value }
  ' "$prefix/system.reg"
}

# bank_lines: the bank lines of the run log's block so far (it is written ahead).
bank_lines() {
  [ ! -f "$kit_copy/KorrinFlash.log" ] || tr -d '\r' <"$kit_copy/KorrinFlash.log" | grep '^Bank [0-9]*: ' || true
}

# end_flasher_after_bank0: once the run log shows bank 0 verified, and no line of bank 1,
# ends the flasher from outside as a task manager does; within 60 s, or the scenario fails.
end_flasher_after_bank0() {
  local waited=0
  until grep -q '^Bank 0: .*, verify passed$' <<<"$(bank_lines)"; do
    [ "$waited" -lt 600 ] || abort_scenario "the run log never showed bank 0 verified: $(bank_lines)"
    sleep 0.1
    waited=$((waited + 1))
  done
  grep -q '^Bank 1: ' <<<"$(bank_lines)" && abort_scenario "bank 1 had ended already: $(bank_lines)"
  timeout 30 env WINEDEBUG=-all WINEPREFIX="$prefix" "$WINE_ENV_LOADER" taskkill /F /IM KorrinFlash.exe >"$scenario_dir/taskkill.txt" 2>&1 ||
    abort_scenario "taskkill failed: $(cat "$scenario_dir/taskkill.txt")"
}

fails_in_bank1() {
  # The first byte of bank 1 with bit 0 clear in R341.Bin (0x14), which then stays set.
  set_machine stuck-bit-address 0x10000
  set_machine stuck-bit-mask 0x01
}
no_faults() { sed -i '/^stuck-bit-\|^ack-override=\|^flash-end-command=/d' "$machine"; }

# check_applies_then_silent_completes: on a notebook that shows the target with the mark
# still there, /check says the update applies and names the mark (27), and /silent flashes
# the whole image, clears the mark and records the version it shows (0).
check_applies_then_silent_completes() {
  run_step /check
  expect 27 "board 3D52, model KR2R, image R341.Bin, running version 3.41, target version 3.41, update applies"
  check_run_log_block "$kit_copy/KorrinFlash-check.log" Quillon "Mode: check" "Unfinished update: R341\.Bin, .*"
  run_step /silent
  expect 0 "$started 0"
  difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
    fail "the flash does not hold R341.Bin: $difference"
  [ -z "$(record_value UnfinishedSHA256)" ] || fail "the verified run left the mark"
  [ "$(record_value ECVersion)" = 3.41 ] || fail "ECVersion: '$(record_value ECVersion)'"
  [ "$(record_value ImageSHA256)" = "$image_sha256" ] || fail "ImageSHA256: '$(record_value ImageSHA256)'"
}

case $outcome in
  bank1-fails)
    fails_in_bank1
    run_step /silent
    expect 25 "$started 25"
    [ "$(record_value UnfinishedSHA256)" = "$image_sha256" ] ||
      fail "the record holds no unfinished R341.Bin: '$(record_value UnfinishedSHA256)'"
    check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Unfinished update: R341\.Bin, SHA-256 $image_sha256, since .*"
    no_faults
    check_applies_then_silent_completes
    run_step /check
    expect 0 "board 3D52, model KR2R, image R341.Bin, running version 3.41, target version 3.41, current"
    ;;
  after-25)
    fails_in_bank1
    run_step /silent
    expect 25 "$started 25"
    no_faults
    set_machine ack-override 0x00
    cp "$notebook/flash.bin" "$scenario_dir/flash-after-25.bin"
    run_step /silent
    expect 25 "$started 25"
    cmp -s "$scenario_dir/flash-after-25.bin" "$notebook/flash.bin" || fail "the refused run changed the flash"
    # The flasher's unattended block (the version readout's is in KorrinFlash-check.log).
    unattended_block=$(tr -d '\r' <"$kit_copy/KorrinFlash.log" | sed -n '/^Mode: unattended$/,/^$/p')
    for line in "Banks: none erased" "Unfinished update: R341.Bin, SHA-256 $image_sha256, since " "Exit code: 25"; do
      grep -qF "$line" <<<"$unattended_block" || fail "the unattended block lacks '$line': $unattended_block"
    done
    ;;
  ec-not-back)
    # The EC takes only 0xFD as its end command (the kit's uiset.ini sends 0xFE), and stays
    # in flash mode from one program to the next, as a real one does.
    set_machine flash-end-command 0xFD
    set_machine flash-mode-kept 1
    run_step /silent
    expect 32 "$started 0, but the notebook shows version not read, not 3.41"
    [ "$(record_value UnconfirmedSHA256)" = "$image_sha256" ] ||
      fail "the record holds no unconfirmed R341.Bin: '$(record_value UnconfirmedSHA256)'"
    [ -z "$(record_value ECVersion)" ] || fail "an unconfirmed update was recorded as confirmed"
    cp "$notebook/flash.bin" "$scenario_dir/flash-unconfirmed.bin"
    run_step /silent
    expect 32 "this image verified here before, but the notebook did not show 3.41; nothing flashed"
    cmp -s "$scenario_dir/flash-unconfirmed.bin" "$notebook/flash.bin" || fail "the image was flashed again"
    ;;
  cut-off-after-bank0)
    # A 64 KB erase takes 6 s (inside the flasher's poll limit): bank 1's erase is the time
    # to end the flasher in. Every erase and program reaches the flash file as it acts, as
    # on a real chip, so the flasher's end does not lose what it wrote.
    set_machine flash-written-through 1
    set_machine block-erase-64k-us 6000000
    begin_step
    start_launcher /silent
    end_flasher_after_bank0
    finish_launcher_run
    keep_step
    # Ended so, the flasher's exit code is 0 under Wine: the machine's record tells.
    expect 25 "$started 0, but the machine's record holds the update unfinished"
    [ "$(bank_lines)" = "$(grep '^Bank 0: ' <<<"$(bank_lines)")" ] || fail "the run went on: $(bank_lines)"
    cmp -s -n 65536 "$kit_copy/R341.Bin" "$notebook/flash.bin" || fail "the flash does not hold bank 0 of R341.Bin"
    cmp -s -n 32768 <(tail -c +65537 "$kit_copy/R341.Bin") <(tail -c +65537 "$notebook/flash.bin") &&
      fail "the flash holds bank 1 of R341.Bin"
    [ "$(record_value UnfinishedSHA256)" = "$image_sha256" ] ||
      fail "the record holds no unfinished R341.Bin: '$(record_value UnfinishedSHA256)'"
    sed -i '/^block-erase-64k-us=/d' "$machine"
    check_applies_then_silent_completes
    ;;
  *)
    echo "unknown outcome $outcome" >&2
    exit 2
    ;;
esac

check_transcript
scenario_end

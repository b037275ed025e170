# What every flasher scenario does, sourced by the scenario scripts:
#
#   source "$(dirname "$0")/scenario-lib.sh"
#   scenario_begin "$@"; shift 5      # KIT DRIVER WORK ARTIFACTS NAME, then its own arguments
#   set_setting AutoFlash 0           # the scenario's copy of the kit, before the run
#   run_flasher process KorrinFlash.exe box 1 ...   # driver steps beside the flasher
#   check_exit_code 0 ...             # checks note failures and go on
#   scenario_end                      # exit 1 if any check failed
#
# A scenario runs in its own copy of the kit (ARTIFACTS/scenarios/NAME/kit, kept with the
# driver's transcript and the flasher's output), on the kit's simulated notebook, in the
# frame of ../lib/wine-scenario.sh (checks, transcript, screenshots, prefix).

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine-scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/simulated-flash.sh"

flasher_arguments=()

scenario_begin() {
  local kit=$1 work=$3 artifacts=$4
  driver=$2
  wine_scenario_begin "$work" "$artifacts" "$5"
  kit_dir="$scenario_dir/kit"
  notebook_dir="$kit_dir/simulated-notebook"
  flasher_ended="$scenario_dir/flasher-ended"
  cp -a "$kit" "$kit_dir"
  cp "$notebook_dir/flash.bin" "$scenario_dir/flash-before.bin"
  use_simulated_machine "$notebook_dir/notebook.machine"
}

# set_setting KEY VALUE: the value of a line of the copy's uiset.ini; the line keeps its
# carriage return.
set_setting() {
  sed -i "s|^$1=.*\r\$|$1=$2\r|" "$kit_dir/uiset.ini"
  grep -q "^$1=$2"$'\r'"\$" "$kit_dir/uiset.ini" || { echo "no line '$1' in uiset.ini" >&2; exit 1; }
}

# run_flasher [STEP...]: runs KorrinFlash.exe (with the arguments in the array
# flasher_arguments, none unless a scenario sets them) in the kit copy and, beside it, the
# driver with these steps. Sets flasher_exit and driver_exit; the flasher's standard output is
# in $scenario_dir/stdout.txt, the driver's transcript in $scenario_dir/transcript.txt.
run_flasher() {
  local flasher_pid
  cp "$kit_dir/uiset.ini" "$scenario_dir/uiset-loaded.ini" 2>/dev/null || true
  rm -f "$flasher_ended"
  (
    rc=0
    cd "$kit_dir" && wine_run "$prefix" 120 KorrinFlash.exe "${flasher_arguments[@]}" \
      >"$scenario_dir/stdout.txt" 2>"$scenario_dir/stderr.txt" || rc=$?
    : >"$flasher_ended"
    exit "$rc"
  ) &
  flasher_pid=$!
  driver_exit=0
  : >"$scenario_dir/transcript.txt"
  if [ $# -gt 0 ]; then
    (cd "$scenario_dir" && wine_run "$prefix" 100 "$driver" "$@" >"$scenario_dir/transcript.txt") || driver_exit=$?
    # A failed driver leaves the flasher waiting for a click that will not come.
    [ "$driver_exit" = 0 ] || wine_kill "$prefix"
  fi
  flasher_exit=0
  wait "$flasher_pid" || flasher_exit=$?
  wine_wait_server "$prefix"
  [ "$driver_exit" = 0 ] || fail "the driver ended with $driver_exit"
}

# run_unattended [SECONDS]: runs KorrinFlash.exe /unattended with the driver watching
# that no message box shows until the flasher has ended (within SECONDS, 30 by default).
run_unattended() {
  flasher_arguments=(/unattended)
  run_flasher process KorrinFlash.exe timeout "${1:-30}" no-box "$(wine_windows_path "$flasher_ended")"
}

# check_stdout FORMAT: the flasher's standard output is exactly what printf makes of FORMAT.
check_stdout() {
  cmp -s <(printf "$1") "$scenario_dir/stdout.txt" ||
    fail "standard output: '$(od -An -c "$scenario_dir/stdout.txt" | tr -s ' \n' ' ')', expected '$1'"
}

check_exit_code() {
  [ "$flasher_exit" = "$1" ] || fail "exit code $flasher_exit, expected $1"
}

# check_file NAME FORMAT: the kit copy's file holds exactly what printf makes of FORMAT.
check_file() {
  if [ ! -f "$kit_dir/$1" ]; then
    fail "no $1"
  elif ! cmp -s <(printf "$2") "$kit_dir/$1"; then
    fail "$1 holds '$(od -An -c "$kit_dir/$1" | tr -s ' \n' ' ')', expected '$2'"
  fi
}

# check_run_log LINE...: KorrinFlash.log holds one block of the flasher, every line ended by
# CR LF, with a line matching each of these.
check_run_log() { check_run_log_block "$kit_dir/KorrinFlash.log" KorrinFlash "$@"; }

check_no_file() {
  [ ! -e "$kit_dir/$1" ] || fail "$1 was written"
}

# check_settings_kept: uiset.ini holds, byte for byte, what the flasher loaded.
check_settings_kept() {
  cmp -s "$scenario_dir/uiset-loaded.ini" "$kit_dir/uiset.ini" ||
    fail "uiset.ini changed: $(diff <(od -c "$scenario_dir/uiset-loaded.ini") <(od -c "$kit_dir/uiset.ini") | head -4)"
}

# check_flash_holds IMAGE: the banks the image covers hold it, filled up with 0xFF; the
# rest of the flash is as it was.
check_flash_holds() {
  local difference
  difference=$(simulated_flash_holds "$kit_dir/$1" "$notebook_dir/flash.bin" "$scenario_dir/flash-before.bin") ||
    fail "the flash does not hold $1 with its fill: $difference"
}

check_flash_unchanged() {
  cmp -s "$scenario_dir/flash-before.bin" "$notebook_dir/flash.bin" || fail "the flash changed"
}

# check_machine_state LINE...: what the simulated machine wrote when it closed holds these
# lines (flash-mode=0, keyboard-enabled=1, violations=0; see sim/machine_state_file.h).
check_machine_state() {
  local state="$notebook_dir/state.txt" line
  if [ ! -f "$state" ]; then
    fail "the simulated machine wrote no state (was the port library opened?)"
    return
  fi
  for line in "$@"; do
    grep -qx "$line" "$state" || fail "machine state: expected $line, found: $(tr '\n' ' ' <"$state")"
  done
}

# check_machine_left_alone: the EC out of flash mode, the keyboard enabled, and nothing the
# simulated silicon refused.
check_machine_left_alone() { check_machine_state flash-mode=0 keyboard-enabled=1 violations=0; }

# check_flash_left_protected IMAGE: the chip idle with its block protection set again, and
# no bank changed past the last one the image covers.
check_flash_left_protected() {
  local difference
  check_machine_state status-register=0x0C protect-bits=0x0C
  difference=$(simulated_banks_changed_within "$kit_dir/$1" "$notebook_dir/state.txt") ||
    fail "a bank past $1 changed: $difference"
}

# start_flasher: runs KorrinFlash.exe in the kit copy in the background, as run_flasher
# does, while the scenario does other things; wait_for_flasher then sets flasher_exit.
start_flasher() {
  cp "$kit_dir/uiset.ini" "$scenario_dir/uiset-loaded.ini"
  rm -f "$flasher_ended"
  (
    rc=0
    cd "$kit_dir" && wine_run "$prefix" 120 KorrinFlash.exe "${flasher_arguments[@]}" \
      >"$scenario_dir/stdout.txt" 2>"$scenario_dir/stderr.txt" || rc=$?
    : >"$flasher_ended"
    exit "$rc"
  ) &
  flasher_pid=$!
  : >"$scenario_dir/transcript.txt"
}

wait_for_flasher() {
  flasher_exit=0
  wait "$flasher_pid" || flasher_exit=$?
  wine_wait_server "$prefix"
}

# drive STEP...: the driver beside what runs, its records added to the transcript.
drive() {
  local rc=0
  (cd "$scenario_dir" && wine_run "$prefix" 100 "$driver" "$@" >>"$scenario_dir/transcript.txt") || rc=$?
  [ "$rc" = 0 ] || fail "the driver ended with $rc at: $*"
}

# start_slow_visible_flash: the automatic flash with its window, on a chip whose busy times
# are four times the datasheet's, so that it lasts many seconds; returns once it erases.
start_slow_visible_flash() {
  set_machine chip generic-jedec
  set_machine slow-flash 1
  set_setting SilentRun 0
  start_flasher
  drive timeout 60 process KorrinFlash.exe window TForm1 '*' wait-text 'right-of:Status :' 'Start Block....'
}

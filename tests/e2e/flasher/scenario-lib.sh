# What every flasher scenario does, sourced by the scenario scripts:
#
#   source "$(dirname "$0")/scenario-lib.sh"
#   scenario_begin "$@"; shift 5      # KIT DRIVER WORK ARTIFACTS NAME, then its own arguments
#   set_setting AutoFlash 0           # the scenario's copy of the kit, before the run
#   run_flasher box 1 ...             # driver steps beside the flasher, then its end
#   check_exit_code 0 ...             # checks note failures and go on
#   scenario_end                      # exit 1 if any check failed
#
# A scenario runs KorrinFlash.exe from a folder of its own (ARTIFACTS/scenarios/NAME/program,
# where the run log and backups belong) with a copy of the rest of the kit as its working
# folder (ARTIFACTS/scenarios/NAME/kit: uiset.ini, the images, Flash_log.txt,
# EC_version.txt), or, begun with scenario_begin_in_kit, from the whole kit copy as shipped,
# kept with the driver's transcript and the flasher's output, on the kit's simulated
# notebook, in the frame of ../lib/wine-scenario.sh (checks, transcript, screenshots,
# prefix). At its end every file the flasher wrote must be in its folder.
#
# The driver watches every run to the flasher's end, and its time limit is the scenario's
# only one: when the driver gives up, the scenario fails there, and whatever still runs in
# its prefix ends with it.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine-scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/simulated-flash.sh"

flasher_arguments=()
# What starts KorrinFlash.exe (with its path and flasher_arguments after it): wine itself
# unless a scenario names a starter program of its own here.
flasher_starter=()
# The driver's limit of each wait of a run: a flash on a chip with datasheet busy times
# takes seconds, longer on a loaded host.
flash_limit=80

# Calls at which the driver's "hold" stops the flasher for a screenshot, each the first of
# its kind after the step the driver waited for: during a run, the flush of the run log's
# line for the bank that has just ended; after a run, the rename that puts Flash_log.txt
# in place, with the window showing the run's end.
hold_at_bank_line=kernel32.dll!FlushFileBuffers
hold_at_flash_log=kernel32.dll!MoveFileExW

scenario_begin() {
  scenario_begin_in_kit "$@"
  # Apart from the kit, the program's folder and the working folder tell which of the two
  # the flasher writes each file into.
  program_dir="$scenario_dir/program"
  flasher="$program_dir/KorrinFlash.exe"
  mkdir "$program_dir"
  mv "$kit_dir/KorrinFlash.exe" "$flasher"
}

# scenario_begin_in_kit KIT DRIVER WORK ARTIFACTS NAME: as scenario_begin, but the flasher
# stays in the kit copy, which is its program's folder and its working folder at once, as
# the kit is shipped and as Quillon.exe starts it.
scenario_begin_in_kit() {
  local kit=$1 work=$3 artifacts=$4
  driver=$2
  wine_scenario_begin "$work" "$artifacts" "$5"
  kit_dir="$scenario_dir/kit"
  program_dir=$kit_dir
  flasher="$kit_dir/KorrinFlash.exe"
  notebook_dir="$kit_dir/simulated-notebook"
  flasher_ended="$scenario_dir/flasher-ended"
  cp -a "$kit" "$kit_dir"
  cp "$notebook_dir/flash.bin" "$scenario_dir/flash-before.bin"
  use_simulated_machine "$notebook_dir/notebook.machine"
}

# Every file the flasher writes lands in its folder: the run log and backups in the
# program's, the settings and result files in the working folder.
scenario_last_checks() {
  local name
  [ "$program_dir" != "$kit_dir" ] || return 0
  for name in KorrinFlash.log KorrinFlash.log.1; do
    [ ! -e "$kit_dir/$name" ] || fail "$name is in the working folder, not the program's"
  done
  if compgen -G "$kit_dir/Flash_backup-*.bin" >/dev/null; then
    fail "a backup is in the working folder, not the program's: $(cd "$kit_dir" && ls Flash_backup-*.bin)"
  fi
  for name in uiset.ini Flash_log.txt EC_version.txt; do
    [ ! -e "$program_dir/$name" ] || fail "$name is in the program's folder, not the working folder"
  done
}

# set_setting KEY VALUE: the value of a line of the copy's uiset.ini; the line keeps its
# carriage return. The settings choose the flasher's mode, image and commands, which a
# scenario of another mode or value than the kit's has as its subject.
set_setting() {
  sed -i "s|^$1=.*\r\$|$1=$2\r|" "$kit_dir/uiset.ini"
  grep -q "^$1=$2"$'\r'"\$" "$kit_dir/uiset.ini" || { echo "no line '$1' in uiset.ini" >&2; exit 1; }
}

# kit_drive_path NAME: the Windows path of a file of the kit copy through the drive K:,
# which the scenario's prefix maps to that folder. An image path the window takes is at most
# 99 characters; the kit copy's own path grows with the checkout's.
kit_drive_path() {
  ln -sfn "$kit_dir" "$prefix/dosdevices/k:"
  echo "K:\\$1"
}

# run_flasher [STEP...]: runs KorrinFlash.exe (with the arguments in the array
# flasher_arguments, none unless a scenario sets them) and, beside it, the driver with these
# steps (each wait within flash_limit unless they set a "timeout"), then until the flasher
# has ended (see wait_for_flasher). Sets flasher_exit; the flasher's standard output is in
# $scenario_dir/stdout.txt, the driver's transcript in $scenario_dir/transcript.txt.
run_flasher() {
  start_flasher
  wait_for_flasher timeout "$flash_limit" "$@"
}

# run_unattended [SECONDS]: runs KorrinFlash.exe /unattended; it must end within SECONDS
# (30 by default); a message box that shows is recorded in the transcript.
run_unattended() {
  flasher_arguments=(/unattended)
  run_flasher timeout "${1:-30}"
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

# check_run_log LINE...: KorrinFlash.log in the program's folder holds one block of the
# flasher, every line ended by CR LF, with a line matching each of these.
check_run_log() { check_run_log_block "$program_dir/KorrinFlash.log" KorrinFlash "$@"; }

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

# start_flasher: runs KorrinFlash.exe in the background, with no time limit of its own,
# while the scenario does other things; wait_for_flasher then watches it to its end.
start_flasher() {
  cp "$kit_dir/uiset.ini" "$scenario_dir/uiset-loaded.ini" 2>/dev/null || true
  rm -f "$flasher_ended"
  (
    rc=0
    cd "$kit_dir" && wine_exec "$prefix" "${flasher_starter[@]}" "$(wine_windows_path "$flasher")" "${flasher_arguments[@]}" \
      >"$scenario_dir/stdout.txt" 2>"$scenario_dir/stderr.txt" || rc=$?
    : >"$flasher_ended"
    exit "$rc"
  ) &
  flasher_pid=$!
}

# wait_for_flasher [STEP...]: the driver's steps on the running flasher, then the driver
# waits until the flasher has ended (the steps' "timeout", if any, is the limit of that
# wait too), recording and answering any message box that shows meanwhile. Sets
# flasher_exit.
wait_for_flasher() {
  drive process KorrinFlash.exe "$@" ended "$(wine_windows_path "$flasher_ended")"
  flasher_exit=0
  wait "$flasher_pid" || flasher_exit=$?
  wine_wait_server "$prefix"
}

# drive STEP...: the driver beside what runs, its records added to the transcript. When it
# gives up, the scenario fails there.
drive() {
  local rc=0
  (cd "$scenario_dir" && wine_exec "$prefix" "$driver" "$@" >>"$scenario_dir/transcript.txt") || rc=$?
  [ "$rc" = 0 ] ||
    abort_scenario "the driver ended with $rc at: $*; its records: $(tr '\t\n' ' |' <"$scenario_dir/transcript.txt")"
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

# run_second NAME [STEP...] -- COMMAND...: a program started in the kit copy beside another
# (a running flasher, a holder of the guard's name), with the driver's steps beside it (any
# process's boxes), after which the driver waits for its end, recording any other box; sets
# second_exit, its standard output in $scenario_dir/NAME.txt.
run_second() {
  local name=$1 steps=() ended="$scenario_dir/second-ended"
  shift
  while [ "$1" != -- ]; do
    steps+=("$1")
    shift
  done
  shift
  rm -f "$ended"
  (
    rc=0
    cd "$kit_dir" && wine_exec "$prefix" "$@" >"$scenario_dir/$name.txt" 2>/dev/null || rc=$?
    echo "$rc" >"$ended"
  ) &
  drive timeout 30 "${steps[@]}" ended "$(wine_windows_path "$ended")"
  wait $!
  second_exit=$(cat "$ended")
}

# check_second NAME CODE LINE: that program's exit code and its one line of standard output.
check_second() {
  local name=$1 code=$2 line=$3
  [ "$second_exit" = "$code" ] || fail "$name: exit code $second_exit, expected $code"
  cmp -s <(printf '%s\r\n' "$line") "$scenario_dir/$name.txt" ||
    fail "$name: standard output '$(cat "$scenario_dir/$name.txt")', expected '$line'"
}

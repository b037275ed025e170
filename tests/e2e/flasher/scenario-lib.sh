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
# driver's transcript and the flasher's output) and its own copy of the run's template
# prefix (WORK/scenarios/NAME, removed at the end). The kit's simulated notebook is the
# machine; screenshots go to ARTIFACTS/screens as PNG.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/simulated-flash.sh"

TAB=$'\t'
scenario_failures=()
expected_transcript=()

scenario_begin() {
  local kit=$1 work=$3 artifacts=$4
  driver=$2
  scenario=$5
  scenario_dir="$artifacts/scenarios/$scenario"
  screens_dir="$artifacts/screens"
  kit_dir="$scenario_dir/kit"
  notebook_dir="$kit_dir/simulated-notebook"
  rm -rf "$scenario_dir"
  mkdir -p "$scenario_dir" "$screens_dir"
  rm -f "$screens_dir/$scenario"-*.png
  cp -a "$kit" "$kit_dir"
  cp "$notebook_dir/flash.bin" "$scenario_dir/flash-before.bin"

  wine_env_setup "$work"
  trap scenario_cleanup EXIT
  wine_start_xvfb
  prefix=$(wine_scenario_prefix "$scenario")
  export KORRIN_SIM_MACHINE
  KORRIN_SIM_MACHINE=$(wine_windows_path "$notebook_dir/notebook.machine")
}

# Ends whatever the scenario left running in its prefix, then removes the prefix. Runs on
# exit and keeps the exit code (nothing here may fail).
scenario_cleanup() {
  if [ -n "${prefix:-}" ]; then
    wine_kill "$prefix"
    wine_wait_server "$prefix" || true
    rm -rf "$prefix" || true
  fi
  wine_stop_xvfb || true
}

# set_setting KEY VALUE: the value of a line of the copy's uiset.ini; the line keeps its
# carriage return.
set_setting() {
  sed -i "s|^$1=.*\r\$|$1=$2\r|" "$kit_dir/uiset.ini"
  grep -q "^$1=$2"$'\r'"\$" "$kit_dir/uiset.ini" || { echo "no line '$1' in uiset.ini" >&2; exit 1; }
}

# set_machine KEY VALUE: a key of the copy's machine file, replaced or added.
set_machine() {
  local file="$notebook_dir/notebook.machine"
  if grep -q "^$1=" "$file"; then
    sed -i "s|^$1=.*|$1=$2|" "$file"
  else
    echo "$1=$2" >>"$file"
  fi
}

# run_flasher [STEP...]: runs KorrinFlash.exe in the kit copy and, beside it, the driver
# with these steps. Sets flasher_exit and driver_exit; the flasher's standard output is
# in $scenario_dir/stdout.txt, the driver's transcript in $scenario_dir/transcript.txt.
run_flasher() {
  local flasher_pid
  cp "$kit_dir/uiset.ini" "$scenario_dir/uiset-loaded.ini" 2>/dev/null || true
  (cd "$kit_dir" && wine_run "$prefix" 120 KorrinFlash.exe >"$scenario_dir/stdout.txt" 2>"$scenario_dir/stderr.txt") &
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

# shot_path MOMENT: the file, as the driver's "shot" step wants it, for that moment.
shot_path() {
  wine_windows_path "$scenario_dir/$1.bmp"
}

# keep_shot MOMENT: the driver's bitmap of that moment as screens/SCENARIO-MOMENT.png.
keep_shot() {
  local bitmap="$scenario_dir/$1.bmp"
  if [ -f "$bitmap" ]; then
    /usr/bin/convert "$bitmap" "$screens_dir/$scenario-$1.png" && rm "$bitmap"
  else
    fail "no screenshot '$1'"
  fi
}

fail() { scenario_failures+=("$*"); }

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

# expect_box CAPTION TEXT / expect_text CONTROL TEXT: the next record of the transcript.
expect_box() { expected_transcript+=("box$TAB$1$TAB$2"); }
expect_text() { expected_transcript+=("text$TAB$1$TAB$2"); }

# check_transcript: the driver recorded exactly the expected records, in order.
check_transcript() {
  local expected="$scenario_dir/transcript-expected.txt"
  if [ ${#expected_transcript[@]} -eq 0 ]; then
    : >"$expected"
  else
    printf '%s\n' "${expected_transcript[@]}" >"$expected"
  fi
  cmp -s "$expected" "$scenario_dir/transcript.txt" ||
    fail "transcript differs (expected < > recorded): $(diff "$expected" "$scenario_dir/transcript.txt")"
}

scenario_end() {
  if [ ${#scenario_failures[@]} -eq 0 ]; then
    echo "$scenario: passed"
    exit 0
  fi
  echo "$scenario: FAILED (files in $scenario_dir)" >&2
  printf '  %s\n' "${scenario_failures[@]}" >&2
  exit 1
}

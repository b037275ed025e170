# What every launcher scenario does, sourced by the scenario scripts:
#
#   source "$(dirname "$0")/scenario-lib.sh"
#   scenario_begin "$@"; shift 8      # KIT DRIVER WORK ARTIFACTS NAME POST_TO_DIALOG
#                                     # FLASHER_STAND_IN PARTIAL_FLASH_DLL, then its own arguments
#   identify 3D42 KR2X                # the kit copy's machine, before the launcher starts
#   start_launcher
#   drive window '#32770' '' click '#1000' wait-gone   # driver steps on the launcher's windows
#   check_exit_code 0 ...             # checks note failures and go on
#   scenario_end                      # exit 1 if any check failed
#
# Quillon.exe runs from a copy of the kit inside the scenario's prefix, in "C:\Update Kit"
# (a path with a space; set kit_folder before scenario_begin for another, "/" separating
# folders), on the kit's simulated notebook, in the frame of ../lib/wine-scenario.sh
# (checks, transcript, screenshots, prefix).

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine-scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/simulated-flash.sh"

# The driver takes its arguments and writes its transcript in UTF-8.
export LC_ALL=C.UTF-8

kit_folder=${kit_folder:-Update Kit}

scenario_begin() {
  kit=$1
  driver=$2
  post_to_dialog=$6
  stand_in=$7
  partial_dll=$8
  wine_scenario_begin "$3" "$4" "$5"
  kit_copy="$prefix/drive_c/$kit_folder"
  kit_windows="C:\\${kit_folder//\//\\}\\"
  mkdir -p "$(dirname "$kit_copy")"
  cp -a "$kit" "$kit_copy"
  machine="$kit_copy/simulated-notebook/notebook.machine"
  use_simulated_machine "$machine"
  : >"$scenario_dir/transcript.txt"
}

# identify BOARD MODEL [EC_VERSION]: the BIOS codes (and EC firmware version) flash.dll reports.
identify() {
  sed -i '/^bios-board-code=/d; /^bios-model-code=/d; /^ec-firmware-version=/d' "$machine"
  printf 'bios-board-code=%s\nbios-model-code=%s\n' "$1" "$2" >>"$machine"
  [ -n "${3:-}" ] && printf 'ec-firmware-version=%s\n' "$3" >>"$machine"
  return 0
}

# use_stand_in: the flasher is replaced by a program that records how it was started.
use_stand_in() {
  cp "$stand_in" "$kit_copy/KorrinFlash.exe"
}

# start_launcher: runs the launcher in the background, from a directory other than the
# kit, so that finding its kit cannot lean on the current directory.
start_launcher() {
  (cd "$WINE_ENV_DIR" && wine_run "$prefix" 60 "${kit_windows}Quillon.exe" 2>/dev/null) &
  launcher_pid=$!
}

# run_driver STEP...: the test driver's transcript, without the carriage returns that
# Wine's text-mode standard output adds.
run_driver() {
  wine_run "$prefix" 60 "$driver" "$@" | tr -d '\r'
}

# drive STEP...: runs the test driver on the launcher's windows; adds to the transcript.
drive() {
  local rc=0
  run_driver process Quillon.exe "$@" >>"$scenario_dir/transcript.txt" || rc=$?
  [ "$rc" = 0 ] || fail "driver ($*) ended with $rc"
}

# shot PICTURE STEP...: the driver's steps, then the current window as screens/PICTURE.png.
shot() {
  local picture=$1
  shift
  drive "$@" settle shot "$(shot_path "$picture")"
  keep_shot "$picture" "$picture"
}

# check_exit_code CODE: waits for the launcher and checks its exit code, then waits for
# whatever it started, so that the files are complete when they are looked at.
check_exit_code() {
  local rc=0
  wait "$launcher_pid" || rc=$?
  [ "$rc" = "$1" ] || fail "the launcher ended with $rc, expected $1"
  wine_wait_server "$prefix" 120
}

check_settings_unchanged() {
  cmp -s "$kit/uiset.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
}

# lines FILE: the file's lines without carriage returns, the last one ended too (Wine's
# profile writer ends it; the kit's file does not).
lines() { tr -d '\r' <"$1" | sed '$a\'; }

# The stand-in's record: the quoted path and the parameter " " (so two blanks at the end),
# the kit as current directory, shown normally.
check_flasher_started() {
  local expected
  expected="command-line=[\"${kit_windows}KorrinFlash.exe\"  ]
directory=[${kit_windows%\\}]
uses-show-window=1
show-window=1"
  [ "$(cat "$kit_copy/launched.txt" 2>/dev/null)" = "$expected" ] ||
    fail "the flasher was started as: $(cat "$kit_copy/launched.txt" 2>/dev/null)"
}

check_flasher_not_started() {
  [ ! -e "$kit_copy/launched.txt" ] || fail "the flasher was started"
  [ ! -e "$kit_copy/Flash_log.txt" ] || fail "the flasher ran"
}

# check_no_dialog_behind_box CAPTION: waits for the launcher's message box; the dialog must
# not show while it is up (and it cannot show after it, since the launcher ends when the
# box is closed).
check_no_dialog_behind_box() {
  local rc=0
  drive window '#32770' "$1"
  run_driver process Quillon.exe timeout 1 window '#32770' '' >/dev/null 2>&1 || rc=$?
  [ "$rc" = 1 ] || fail "the dialog showed"
}

# run_silent: runs "Quillon.exe /silent" to its end (from a directory other than the kit)
# and sets launcher_exit; its standard output lands in $scenario_dir/stdout.txt. Beside it
# the driver records (and answers) every message box any program of the prefix shows, so an
# empty transcript means no window waited for input.
run_silent() {
  local watcher
  (run_driver process '*' timeout 200 box 1 box 1 box 1 box 1 >>"$scenario_dir/transcript.txt" 2>/dev/null) &
  watcher=$!
  launcher_exit=0
  (cd "$WINE_ENV_DIR" && wine_run "$prefix" 120 "${kit_windows}Quillon.exe" /silent ${silent_switches[@]+"${silent_switches[@]}"} \
    >"$scenario_dir/stdout.txt" 2>/dev/null) || launcher_exit=$?
  # The launcher has waited for the flasher: any box of the run was recorded by now.
  wine_kill "$prefix"
  wait "$watcher" || true
  wine_wait_server "$prefix"
}

# check_silent_outcome CODE RESULT: the exit code, and the launcher's one block in
# KorrinFlash.log (every line ended by CR LF) and its line on standard output both name
# the outcome.
check_silent_outcome() {
  # Wine hands a Windows exit code to Linux in 8 bits (3010 arrives as 194); the output line
  # and the run log below carry it whole.
  [ "$launcher_exit" = "$(($1 % 256))" ] || fail "Quillon.exe /silent ended with $launcher_exit, expected $1"
  grep -qxF "Quillon: $2; exit code $1" <(tr -d '\r' <"$scenario_dir/stdout.txt") ||
    fail "standard output: $(cat "$scenario_dir/stdout.txt")"
  # The result text is taken as it stands, not as a pattern.
  check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Mode: silent" \
    "Result: $(printf '%s' "$2" | sed 's/[][\.*^$]/\\&/g')" "Exit code: $1"
}

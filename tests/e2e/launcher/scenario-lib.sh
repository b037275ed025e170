# What every launcher scenario does, sourced by the scenario scripts:
#
#   source "$(dirname "$0")/scenario-lib.sh"
#   scenario_begin "$@"; shift 8      # KIT DRIVER WORK ARTIFACTS NAME POST_TO_DIALOG
#                                     # FLASHER_STAND_IN PARTIAL_FLASH_DLL, then its own arguments
#   identify 3D42 KR2X                # the kit copy's machine, before the launcher starts
#   start_launcher
#   drive window '#32770' '' click '#1000' wait-gone   # driver steps on the launcher's windows
#   check_exit_code 0 ...             # the driver waits for the end; checks note failures
#   scenario_end                      # exit 1 if any check failed
#
# Quillon.exe runs from a copy of the kit inside the scenario's prefix, in "C:\Update Kit"
# (a path with a space; set kit_folder before scenario_begin for another, "/" separating
# folders), on the kit's simulated notebook, in the frame of ../lib/wine-scenario.sh
# (checks, transcript, screenshots, prefix).
#
# The driver watches every program to its end, and its time limit is the scenario's only
# one: when the driver gives up, the scenario fails there, and whatever still runs in its
# prefix (a flash half way too) ends with it.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/wine-scenario.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/simulated-flash.sh"

# The driver takes its arguments and writes its transcript in UTF-8.
export LC_ALL=C.UTF-8

kit_folder=${kit_folder:-Update Kit}
# Kit folders of the longest path the launcher takes (240 characters as C:\...\) and of
# one character more.
kit_folder_at_limit="Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..112})"
kit_folder_too_long="Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..113})"

# The launcher's refusals before it starts anything: case | exit code | the message box's
# caption | its text, which /silent gives as its result. set_up_refusal makes the kit copy
# refuse so (kit-path-too-long needs kit_folder=$kit_folder_too_long before scenario_begin).
refusals=(
  "no-flash-dll|11|Error|Load flash.dll failed!"
  "export-missing|11|Error|Load flash.dll failed!"
  "no-update|12|Message|You do not need to update firmware."
  "kit-path-too-long|13|Error|The path of the update folder is too long. Copy the update files to a folder with a \
shorter path and start again."
  "settings-not-writable|15|Error|Can not write the ini file."
)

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
  launcher_ended="$scenario_dir/launcher-ended"
  use_simulated_machine "$machine"
}

# set_up_refusal CASE: the kit copy made to refuse as the row CASE of refusals says; sets
# refusal_code, refusal_caption and refusal_text from the row.
set_up_refusal() {
  local row
  for row in "${refusals[@]}"; do
    [ "${row%%|*}" = "$1" ] || continue
    IFS='|' read -r _ refusal_code refusal_caption refusal_text <<<"$row"
    # Each refusal's subject is a kit that lacks or breaks what it names.
    case $1 in
      no-flash-dll) rm "$kit_copy/flash.dll" ;;
      export-missing) cp "$partial_dll" "$kit_copy/flash.dll" ;;
      no-update) identify 3D42 KR2K 1609 ;;
      kit-path-too-long) [ ${#kit_windows} = 241 ] || fail "the kit directory has ${#kit_windows} characters" ;;
      settings-not-writable)
        rm "$kit_copy/uiset.ini"
        mkdir "$kit_copy/uiset.ini"  # as root, neither attributes nor modes stop the write
        ;;
    esac
    return 0
  done
  echo "no refusal $1" >&2
  exit 2
}

# identify BOARD MODEL [EC_VERSION]: the BIOS codes (and EC firmware version) flash.dll reports.
identify() {
  sed -i '/^bios-board-code=/d; /^bios-model-code=/d; /^ec-firmware-version=/d' "$machine"
  printf 'bios-board-code=%s\nbios-model-code=%s\n' "$1" "$2" >>"$machine"
  [ -n "${3:-}" ] && printf 'ec-firmware-version=%s\n' "$3" >>"$machine"
  return 0
}

# use_stand_in: the flasher is replaced by a program that records how it was started (its
# command line, current directory and window state, which the flasher itself shows nowhere).
use_stand_in() {
  cp "$stand_in" "$kit_copy/KorrinFlash.exe"
}

# start_launcher [ARGUMENT...]: runs the launcher in the background, from a directory other
# than the kit, so that finding its kit cannot lean on the current directory, with no time
# limit of its own; its standard output lands in $scenario_dir/stdout.txt, Wine's error
# messages about it and the programs it starts (a crash, a window that could not be made)
# in $scenario_dir/stderr.txt.
start_launcher() {
  rm -f "$launcher_ended"
  (
    rc=0
    cd "$WINE_ENV_DIR" && WINEDEBUG=-all,err+all wine_exec "$prefix" "${kit_windows}Quillon.exe" "$@" \
      >"$scenario_dir/stdout.txt" 2>"$scenario_dir/stderr.txt" || rc=$?
    echo "$rc" >"$launcher_ended"
  ) &
  launcher_pid=$!
}

# run_driver STEP...: the test driver's transcript, without the carriage returns that
# Wine's text-mode standard output adds.
run_driver() {
  wine_exec "$prefix" "$driver" "$@" | tr -d '\r'
}

# drive STEP...: runs the test driver on the launcher's windows; adds to the transcript.
# When it gives up, the scenario fails there.
drive() {
  local rc=0
  run_driver process Quillon.exe "$@" >>"$scenario_dir/transcript.txt" || rc=$?
  [ "$rc" = 0 ] ||
    abort_scenario "the driver ended with $rc at: $*; its records: $(tr '\t\n' ' |' <"$scenario_dir/transcript.txt")"
}

# wait_for_launcher [SECONDS]: the driver waits for the launcher's end and then for the
# flasher it started, if any (each within SECONDS, 30 by default), recording and answering
# any message box of theirs meanwhile; sets launcher_exit.
wait_for_launcher() {
  drive timeout "${1:-30}" ended "$(wine_windows_path "$launcher_ended")" process KorrinFlash.exe exited
  wait "$launcher_pid" || true
  launcher_exit=$(cat "$launcher_ended")
  wine_wait_server "$prefix"
  keep_run_files
}

# keep_run_files: what the programs wrote into the kit copy (which goes with the prefix)
# and the run log's copy, kept in $scenario_dir/kit-after/ to look at after a failure.
keep_run_files() {
  local file
  mkdir -p "$scenario_dir/kit-after"
  for file in "$kit_copy"/{KorrinFlash.log,KorrinFlash.log.1,EC_version.txt,Flash_log.txt,uiset.ini} \
    "$prefix/drive_c/collected"/*; do
    [ ! -f "$file" ] || cp "$file" "$scenario_dir/kit-after/"
  done
}

# shot PICTURE STEP...: the driver's steps, then the current window as screens/PICTURE.png.
shot() {
  local picture=$1
  shift
  drive "$@" settle shot "$(shot_path "$picture")"
  keep_shot "$picture" "$picture"
}

# check_exit_code CODE [SECONDS]: waits for the launcher and whatever it started (see
# wait_for_launcher), so that the files are complete when they are looked at, and checks
# the launcher's exit code.
check_exit_code() {
  wait_for_launcher "${2:-30}"
  [ "$launcher_exit" = "$1" ] || fail "the launcher ended with $launcher_exit, expected $1"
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

# check_flasher_not_started: neither the stand-in nor the flasher ran, other than for a
# version readout.
check_flasher_not_started() {
  [ ! -e "$kit_copy/launched.txt" ] || fail "the flasher was started"
  [ ! -e "$kit_copy/Flash_log.txt" ] || fail "the flasher ran"
  if grep -qE '^Mode: (automatic|manual|ROM|unattended)' "$kit_copy/KorrinFlash.log" 2>/dev/null; then
    fail "the flasher ran: $(grep '^Mode: ' "$kit_copy/KorrinFlash.log" | tr -d '\r' | tr '\n' ' ')"
  fi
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

# run_launcher_to_end SWITCH...: runs Quillon.exe with these switches to its end (from a
# directory other than the kit), which includes any flasher it runs, and sets launcher_exit;
# its standard output lands in $scenario_dir/stdout.txt. Meanwhile the driver records (and
# answers) every message box any program of the prefix shows, so an empty transcript means
# no window waited for input. The whole run takes about 10 s; the driver gives up at 60.
run_launcher_to_end() {
  start_launcher "$@"
  finish_launcher_run
}

# finish_launcher_run: the second half of run_launcher_to_end, for a launcher that
# start_launcher started.
finish_launcher_run() {
  drive process '*' timeout 60 ended "$(wine_windows_path "$launcher_ended")"
  wait "$launcher_pid" || true
  launcher_exit=$(cat "$launcher_ended")
  wine_wait_server "$prefix"
  keep_run_files
}

# run_silent: "Quillon.exe /silent" with the scenario's silent_switches, to its end.
run_silent() { run_launcher_to_end /silent ${silent_switches[@]+"${silent_switches[@]}"}; }

# check_silent_outcome CODE RESULT IMAGE: the exit code, and the launcher's one block in
# KorrinFlash.log (every line ended by CR LF), with the image it names, and its line on
# standard output both name the outcome.
check_silent_outcome() {
  # Wine hands a Windows exit code to Linux in 8 bits (3010 arrives as 194); the output line
  # and the run log below carry it whole.
  [ "$launcher_exit" = "$(($1 % 256))" ] || fail "Quillon.exe /silent ended with $launcher_exit, expected $1"
  grep -qxF "Quillon: $2; exit code $1" <(tr -d '\r' <"$scenario_dir/stdout.txt") ||
    fail "standard output: $(cat "$scenario_dir/stdout.txt")"
  # The texts are taken as they stand, not as patterns.
  check_run_log_block "$kit_copy/KorrinFlash.log" Quillon "Mode: silent" "Image: $(literal "$3")" \
    "Result: $(literal "$2")" "Exit code: $1"
}

# literal TEXT: TEXT as a basic regular expression that matches only itself.
literal() { printf '%s' "$1" | sed 's/[][\.*^$]/\\&/g'; }

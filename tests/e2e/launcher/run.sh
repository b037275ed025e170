#!/usr/bin/env bash
# Quillon.exe under Wine, one scenario after another, each on its own copy of the kit in
# "C:\Update Kit" (a path with a space) and its own copy of the template prefix. The
# machine is the kit's simulated notebook, with the BIOS codes a scenario asks for.
# Every scenario runs; the test fails at the end if any did.
# Usage: run.sh KIT_DIR E2E_DRIVER POST_TO_DIALOG FLASHER_STAND_IN PARTIAL_FLASH_DLL SCREENS_DIR
set -uo pipefail
kit=$1
driver=$2
post_to_dialog=$3
stand_in=$4
partial_dll=$5
screens=$6
source "$(dirname "$0")/../lib/wine-env.sh"
source "$(dirname "$0")/../lib/simulated-flash.sh"

# The driver takes its arguments and writes its transcript in UTF-8.
export LC_ALL=C.UTF-8
readonly tab=$'\t'

wine_env_setup || exit 1
trap wine_env_teardown EXIT
wine_start_xvfb || exit 1
rm -rf "$screens"
mkdir -p "$screens"

failed_scenarios=()
scenario=
scenario_failed=0

fail() {
  echo "FAIL [$scenario]: $*" >&2
  scenario_failed=1
}

# begin NAME [KIT_FOLDER]: a fresh prefix with the kit copied into C:\KIT_FOLDER (by
# default "Update Kit"; "/" separates folders).
begin() {
  scenario=$1
  scenario_failed=0
  local folder=${2:-Update Kit}
  prefix=$(wine_scenario_prefix "$scenario") || { fail "no prefix"; return 1; }
  kit_copy="$prefix/drive_c/$folder"
  kit_windows="C:\\${folder//\//\\}\\"
  mkdir -p "$(dirname "$kit_copy")"
  cp -a "$kit" "$kit_copy"
  machine="$kit_copy/simulated-notebook/notebook.machine"
  export KORRIN_SIM_MACHINE
  KORRIN_SIM_MACHINE=$(wine_windows_path "$machine")
  transcript=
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
  local out rc=0
  out=$(run_driver process Quillon.exe "$@") || rc=$?
  transcript+=${transcript:+${out:+$'\n'}}$out
  [ "$rc" = 0 ] || fail "driver ($*) ended with $rc"
}

# expect_exit CODE: waits for the launcher and checks its exit code, then waits for
# whatever it started, so that the files are complete when they are looked at.
expect_exit() {
  local rc=0
  wait "$launcher_pid" || rc=$?
  [ "$rc" = "$1" ] || fail "the launcher ended with $rc, expected $1"
  wine_wait_server "$prefix" 120
}

expect_transcript() {
  [ "$transcript" = "$1" ] || fail "the driver saw:"$'\n'"$transcript"$'\n'"expected:"$'\n'"$1"
}

expect_settings_unchanged() {
  cmp -s "$kit/uiset.ini" "$kit_copy/uiset.ini" || fail "uiset.ini changed"
}

# The stand-in's record: the quoted path and the parameter " " (so two blanks at the end),
# the kit as current directory, shown normally.
expect_flasher_started() {
  local expected
  expected="command-line=[\"${kit_windows}KorrinFlash.exe\"  ]
directory=[${kit_windows%\\}]
uses-show-window=1
show-window=1"
  [ "$(cat "$kit_copy/launched.txt" 2>/dev/null)" = "$expected" ] ||
    fail "the flasher was started as: $(cat "$kit_copy/launched.txt" 2>/dev/null)"
}

# lines FILE: the file's lines without carriage returns, the last one ended too (Wine's
# profile writer ends it; the kit's file does not).
lines() { tr -d '\r' <"$1" | sed '$a\'; }

expect_flasher_not_started() {
  [ ! -e "$kit_copy/launched.txt" ] || fail "the flasher was started"
  [ ! -e "$kit_copy/Flash_log.txt" ] || fail "the flasher ran"
}

# finish: lets every program of the prefix end, then reports the scenario.
finish() {
  wine_wait_server "$prefix" 120
  if [ "$scenario_failed" = 0 ]; then
    echo "ok   $scenario"
  else
    echo "FAIL $scenario"
    failed_scenarios+=("$scenario")
  fi
}

# The dialog must not show while the launcher's message box is up (and it cannot show
# after it, since the launcher ends when the box is closed).
expect_no_dialog_behind_box() {
  local box_caption=$1 rc=0
  drive window '#32770' "$box_caption"
  run_driver process Quillon.exe timeout 1 window '#32770' '' >/dev/null 2>&1 || rc=$?
  [ "$rc" = 1 ] || fail "the dialog showed"
}

shot() {
  local name=$1
  shift
  drive "$@" settle shot "$(wine_windows_path "$screens/$name.bmp")"
  /usr/bin/convert "$screens/$name.bmp" "$screens/$name.png" && rm -f "$screens/$name.bmp"
}

begin no-flash-dll
rm "$kit_copy/flash.dll"
start_launcher
drive box 1 wait-gone
expect_exit 11
expect_transcript "box${tab}Error${tab}Load flash.dll failed!"
expect_settings_unchanged
expect_flasher_not_started
finish

begin export-missing
cp "$partial_dll" "$kit_copy/flash.dll"
start_launcher
drive box 1 wait-gone
expect_exit 11
expect_transcript "box${tab}Error${tab}Load flash.dll failed!"
[ ! -e "$kit_copy/bios-info-called" ] || fail "the library lacking an export was called"
expect_settings_unchanged
expect_flasher_not_started
finish

begin no-update
identify 3D42 KR2K 1609
start_launcher
expect_no_dialog_behind_box Message
drive box 1 wait-gone
expect_exit 12
expect_transcript "box${tab}Message${tab}You do not need to update firmware."
expect_settings_unchanged
expect_flasher_not_started
finish

begin start
identify 3D42 KR2X
use_stand_in
start_launcher
drive window '#32770' '' click '#1000' wait-gone
expect_exit 0
expect_transcript ""
# Every line stays where it was; only the value of BinName (line 14) changes.
diff <(lines "$kit/uiset.ini" | sed 's/^BinName=.*/BinName=R317/') <(lines "$kit_copy/uiset.ini") >&2 ||
  fail "uiset.ini is not the kit's with BinName=R317"
expect_flasher_started
finish

begin start-without-settings
rm "$kit_copy/uiset.ini"
start_launcher
drive window '#32770' '' click '#1000' wait-gone
[ "$(cat "$kit_copy/uiset.ini" 2>/dev/null)" = $'[Info]\r\nBinName=R341\r' ] ||
  fail "uiset.ini is: $(od -c "$kit_copy/uiset.ini" 2>/dev/null)"
# The flasher reads by position: the BinName line is its first value, not a number.
flasher_out=$(run_driver process KorrinFlash.exe box 1 window TForm1 '*' close wait-gone) ||
  fail "the flasher did not stop at its conversion error and close"
[[ "$flasher_out" == "box${tab}"*"${tab}'R341' is not a valid integer value." ]] ||
  fail "the flasher showed: $flasher_out"
expect_exit 0
finish

begin settings-not-writable
use_stand_in
rm "$kit_copy/uiset.ini"
mkdir "$kit_copy/uiset.ini"  # as root, neither attributes nor modes stop the write
start_launcher
drive window '#32770' '' click '#1000' box 1 wait-gone
expect_exit 15
expect_transcript "box${tab}Error${tab}Can not write the ini file."
expect_flasher_not_started
finish

begin exit
use_stand_in
start_launcher
drive window '#32770' '' click '#1001' wait-gone
expect_exit 0
expect_settings_unchanged
expect_flasher_not_started
finish

begin escape
use_stand_in
start_launcher
wine_run "$prefix" 60 "$post_to_dialog" escape || fail "no dialog to press Escape on"
drive wait-gone
expect_exit 0
expect_settings_unchanged
expect_flasher_not_started
finish

begin close
use_stand_in
start_launcher
drive window '#32770' '' close wait-gone
expect_exit 0
expect_settings_unchanged
expect_flasher_not_started
finish

begin about
use_stand_in
start_launcher
shot quillon-dialog-102 window '#32770' '' text '#1002' text '#1000' text '#1001'
wine_run "$prefix" 60 "$post_to_dialog" about || fail "no dialog to open About from"
shot quillon-about-100 window '#32770' '關於 Quillon' text '#1004' text '#1'
drive window '#32770' '關於 Quillon' click '#1' window '#32770' '' click '#1001' wait-gone
expect_exit 0
expect_transcript "text${tab}#1002${tab}Click Start button to update firmware or click Exit button to exit.
text${tab}#1000${tab}Start
text${tab}#1001${tab}Exit
text${tab}#1004${tab}Quillon 1.0 版
text${tab}#1${tab}確定"
expect_settings_unchanged
expect_flasher_not_started
finish

# The longest kit directory the launcher takes: 240 characters, so that the flasher's
# command line just fits its 260.
begin kit-path-at-limit "Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..112})"
[ ${#kit_windows} = 240 ] || fail "the kit directory has ${#kit_windows} characters"
identify 3D42 KR2X
use_stand_in
start_launcher
drive window '#32770' '' click '#1000' wait-gone
expect_exit 0
grep -q $'^BinName=R317\r$' "$kit_copy/uiset.ini" || fail "BinName not written"
expect_flasher_started
finish

begin kit-path-too-long "Update Kit/$(printf 'a%.0s' {1..112})/$(printf 'b%.0s' {1..113})"
[ ${#kit_windows} = 241 ] || fail "the kit directory has ${#kit_windows} characters"
use_stand_in
start_launcher
drive box 1 wait-gone
expect_exit 13
expect_transcript "box${tab}Error${tab}The path of the update folder is too long. Copy the update files to a folder \
with a shorter path and start again."
expect_settings_unchanged
expect_flasher_not_started
finish

# The whole chain on the simulated notebook (BIOS codes 3D52/KR2R, so image R341, EC
# firmware 3.30): the launcher names the image, the flasher flashes it automatically and
# silently, as the kit's settings say, and the notebook then runs firmware 3.41.
begin update-chain
sed -i 's/^BinName=.*\r$/BinName=R356\r/' "$kit_copy/uiset.ini"  # not the image the launcher picks
start_launcher
drive window '#32770' '' click '#1000' wait-gone
expect_exit 0
notebook="$kit_copy/simulated-notebook"
[ "$(tr -d '\r' <"$kit_copy/Flash_log.txt" 2>/dev/null)" = PASS ] || fail "Flash_log.txt: $(cat "$kit_copy/Flash_log.txt" 2>&1)"
[ "$(tr -d '\r' <"$kit_copy/EC_version.txt" 2>/dev/null)" = 3.41 ] ||
  fail "EC_version.txt: $(cat "$kit_copy/EC_version.txt" 2>&1)"
difference=$(simulated_flash_holds "$kit_copy/R341.Bin" "$notebook/flash.bin") ||
  fail "the flash does not hold R341.Bin: $difference"
[ "$(cat "$notebook/state.txt" 2>/dev/null)" = $'flash-mode=0\nkeyboard-enabled=1\nviolations=0' ] ||
  fail "the notebook was left as: $(cat "$notebook/state.txt" 2>&1)"
finish

if [ ${#failed_scenarios[@]} -gt 0 ]; then
  echo "failed: ${failed_scenarios[*]}" >&2
  exit 1
fi
echo "launcher scenarios passed; screenshots in $screens"

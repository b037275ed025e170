# The frame of one end-to-end scenario under Wine, on which each program's scenario library
# builds (tests/e2e/flasher/, tests/e2e/launcher/). Source it from bash:
#
#   wine_scenario_begin WORK ARTIFACTS NAME   # $scenario, $scenario_dir, $screens_dir, $prefix
#   use_simulated_machine FILE                # the machine file the substitute DLLs read
#   set_machine KEY VALUE                     # a key of that file, replaced or added
#   fail MESSAGE                              # a failed check: noted, the scenario goes on
#   abort_scenario MESSAGE                    # the driver gave up: the scenario fails here
#   expect_box CAPTION TEXT                   # records the driver must write, in order, to
#   expect_text CONTROL TEXT                  #   $scenario_dir/transcript.txt
#   expect_end_session refused|allowed
#   check_transcript
#   check_run_log_block LOG TITLE LINE...     # LOG holds one "== TITLE run ==" block with these lines
#   run_log_image_line FILE                   # the run log's Image line for that image file
#   keep_shot MOMENT                          # after the driver's step: shot "$(shot_path MOMENT)"
#   scenario_end                              # scenario_last_checks if the program's
#                                             #   library defines it; reports; exit 1 if
#                                             #   any check failed
#
# A scenario keeps its files in ARTIFACTS/scenarios/NAME (made anew) and its screenshots
# in ARTIFACTS/screens as PNG. It runs on its own Xvfb in its own copy of the run's
# template prefix (WORK/scenarios/NAME; wine-work.sh makes the template once per run),
# which is removed when the scenario ends.

source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

TAB=$'\t'
scenario_failures=()
expected_transcript=()

wine_scenario_begin() {
  local work=$1 artifacts=$2
  scenario=$3
  scenario_dir="$artifacts/scenarios/$scenario"
  screens_dir="$artifacts/screens"
  rm -rf "$scenario_dir"
  mkdir -p "$scenario_dir" "$screens_dir"
  rm -f "$screens_dir/$scenario"-*.png

  wine_env_setup "$work"
  trap scenario_cleanup EXIT
  wine_start_xvfb
  prefix=$(wine_scenario_prefix "$scenario")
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

use_simulated_machine() {
  simulated_machine_file=$1
  export KORRIN_SIM_MACHINE
  KORRIN_SIM_MACHINE=$(wine_windows_path "$1")
}

set_machine() {
  if grep -q "^$1=" "$simulated_machine_file"; then
    sed -i "s|^$1=.*|$1=$2|" "$simulated_machine_file"
  else
    echo "$1=$2" >>"$simulated_machine_file"
  fi
}

# check_run_log_block LOG TITLE LINE...: LOG, every line ended by CR LF, holds exactly one
# block "== TITLE run ==", which has a whole line matching each LINE (a basic regular
# expression) between its title and the empty line that ends it.
check_run_log_block() {
  local log=$1 title=$2 line block
  shift 2
  if [ ! -f "$log" ]; then
    fail "no $(basename "$log")"
    return
  fi
  [ "$(grep -c "^== $title run ==" "$log")" = 1 ] || fail "$(basename "$log") does not hold exactly one block of $title"
  [ "$(grep -vc $'\r$' "$log")" = 0 ] || fail "$(basename "$log") has a line without CR LF"
  block=$(tr -d '\r' <"$log" | sed -n "/^== $title run ==\$/,/^\$/p")
  for line in "$@"; do
    grep -qx "$line" <<<"$block" || fail "$(basename "$log")'s block of $title has no line '$line': $(tr '\n' '|' <<<"$block")"
  done
}

# run_log_image_line FILE: the flasher's Image line for a run that read FILE whole: its
# name, its size and its SHA-256 as sha256sum computes it (so the Windows hash is checked).
run_log_image_line() {
  echo "Image: $(basename "$1"), $(stat -c %s "$1") bytes, SHA-256 $(sha256sum "$1" | cut -d' ' -f1)"
}

fail() { scenario_failures+=("$*"); }

# abort_scenario MESSAGE: the scenario fails at once, with what failed before; whatever
# still runs in its prefix (a flash half way too) ends with it, in scenario_cleanup.
abort_scenario() {
  fail "$@"
  scenario_report
}

# shot_path MOMENT: the file, as the driver's "shot" step wants it, for that moment.
shot_path() {
  wine_windows_path "$scenario_dir/$1.bmp"
}

# keep_shot MOMENT [PICTURE]: the driver's bitmap of that moment as screens/PICTURE.png
# (by default SCENARIO-MOMENT.png).
keep_shot() {
  local bitmap="$scenario_dir/$1.bmp" picture="$screens_dir/${2:-$scenario-$1}.png"
  rm -f "$picture"
  if [ -f "$bitmap" ]; then
    /usr/bin/convert "$bitmap" "$picture" && rm "$bitmap"
  else
    fail "no screenshot '$1'"
  fi
}

# expect_box CAPTION TEXT / expect_text CONTROL TEXT: the next record of the transcript.
expect_box() { expected_transcript+=("box$TAB$1$TAB$2"); }
expect_text() { expected_transcript+=("text$TAB$1$TAB$2"); }
# expect_end_session ANSWER: the next record is the window's answer to the end-of-session query.
expect_end_session() { expected_transcript+=("end-session$TAB$1"); }

# check_transcript: the driver, which watched the scenario, recorded exactly the expected
# records, in order (none, when nothing was expected: no message box showed).
check_transcript() {
  local expected="$scenario_dir/transcript-expected.txt"
  if [ ! -f "$scenario_dir/transcript.txt" ]; then
    fail "no driver watched the scenario: no transcript"
    return
  fi
  if [ ${#expected_transcript[@]} -eq 0 ]; then
    : >"$expected"
  else
    printf '%s\n' "${expected_transcript[@]}" >"$expected"
  fi
  cmp -s "$expected" "$scenario_dir/transcript.txt" ||
    fail "transcript differs (expected < > recorded): $(diff "$expected" "$scenario_dir/transcript.txt")"
}

scenario_end() {
  if declare -F scenario_last_checks >/dev/null; then
    scenario_last_checks
  fi
  scenario_report
}

scenario_report() {
  if [ ${#scenario_failures[@]} -eq 0 ]; then
    echo "$scenario: passed"
    exit 0
  fi
  echo "$scenario: FAILED (files in $scenario_dir)" >&2
  printf '  %s\n' "${scenario_failures[@]}" >&2
  exit 1
}

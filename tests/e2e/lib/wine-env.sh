# Wine for end-to-end tests: one 32-bit template prefix per run, a copy of it per
# scenario, one Xvfb, programs run with a time-out. Source it from bash:
#
#   source tests/e2e/lib/wine-env.sh
#   wine_env_setup                        # exports WINEARCH, WINEDEBUG, ...; makes a work dir
#   trap wine_env_teardown EXIT
#   wine_start_xvfb
#   prefix=$(wine_scenario_prefix flash-ok)
#   rc=0; wine_run "$prefix" 60 "$prefix/drive_c/kit/KorrinFlash.exe" || rc=$?
#   wine_wait_server "$prefix"            # before looking at files the program wrote
#
# Functions return non-zero on failure and print the reason on stderr; none calls exit,
# so a caller running under `set -e` decides what a failure means.

WINE_ENV_DIR=${WINE_ENV_DIR:-}
WINE_ENV_OWN_DIR=0
WINE_ENV_XVFB_PID=
WINE_ENV_FONT_FOLDER=/usr/share/wine/fonts
WINE_ENV_REPLACEMENT_FONT="WenQuanYi Micro Hei"

# wine_env_setup [WORK_DIR]: exports the environment every wine call needs and sets
# WINE_ENV_DIR, where the template and the scenario prefixes live (a new temporary folder
# unless given; teardown removes only a folder it made).
wine_env_setup() {
  export WINEARCH=win32
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ -n "${1:-}" ]; then
    WINE_ENV_DIR=$1
    mkdir -p "$WINE_ENV_DIR" || return 1
  elif [ -z "$WINE_ENV_DIR" ]; then
    WINE_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/wine-env.XXXXXX") || return 1
    WINE_ENV_OWN_DIR=1
  fi
  export WINE_ENV_DIR
}

# wine_env_teardown: stops the wine servers of every prefix made here, stops Xvfb, and
# removes the work folder if wine_env_setup made it. Safe to call twice (e.g. from a trap).
wine_env_teardown() {
  local prefix
  if [ -n "$WINE_ENV_DIR" ]; then
    for prefix in "$WINE_ENV_DIR/template" "$WINE_ENV_DIR"/scenarios/*; do
      [ -d "$prefix" ] && wine_wait_server "$prefix"
    done
  fi
  wine_stop_xvfb
  if [ "$WINE_ENV_OWN_DIR" = 1 ] && [ -n "$WINE_ENV_DIR" ]; then
    rm -rf "$WINE_ENV_DIR"
    WINE_ENV_DIR=
    WINE_ENV_OWN_DIR=0
  fi
}

# wine_start_xvfb: starts one Xvfb on a free display and exports DISPLAY.
wine_start_xvfb() {
  local display i
  [ -n "$WINE_ENV_XVFB_PID" ] && return 0
  for display in $(seq 90 140); do
    [ -e "/tmp/.X${display}-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_ENV_XVFB_PID=$!
    for i in $(seq 100); do
      if [ -S "/tmp/.X11-unix/X$display" ]; then
        export DISPLAY=":$display"
        return 0
      fi
      kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || break  # lost the display to another server
      sleep 0.05
    done
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null
    WINE_ENV_XVFB_PID=
  done
  echo "wine-env: no Xvfb display could be started" >&2
  return 1
}

# wine_stop_xvfb: stops the Xvfb that wine_start_xvfb started.
wine_stop_xvfb() {
  [ -z "$WINE_ENV_XVFB_PID" ] && return 0
  kill "$WINE_ENV_XVFB_PID" 2>/dev/null
  wait "$WINE_ENV_XVFB_PID" 2>/dev/null
  WINE_ENV_XVFB_PID=
  unset DISPLAY
}

# wine_template_prefix: prints the path of the run's template prefix, making it on the
# first call: a new 32-bit prefix with the settings headless runs need (no window
# manager management, Wine's own fonts where it looks for them, no crash dialog, fonts
# for the Chinese captions).
wine_template_prefix() {
  local template="$WINE_ENV_DIR/template"
  if [ -z "$WINE_ENV_DIR" ]; then
    echo "wine-env: call wine_env_setup first" >&2
    return 1
  fi
  if [ ! -e "$template/.wine-env-ready" ]; then
    rm -rf "$template"
    mkdir -p "$template" || return 1
    _wine_env_make_template "$template" || { echo "wine-env: template prefix failed" >&2; return 1; }
    touch "$template/.wine-env-ready"
  fi
  echo "$template"
}

_wine_env_make_template() {
  local template=$1 reg
  WINEPREFIX="$template" timeout 120 wineboot -i >/dev/null 2>&1 || return 1
  reg="$template/wine-env-settings.reg"
  _wine_env_settings_reg >"$reg" || return 1
  WINEPREFIX="$template" timeout 60 wine regedit /S "$(wine_windows_path "$reg")" >/dev/null 2>&1 || return 1
  rm -f "$reg"
  cp "$WINE_ENV_FONT_FOLDER"/*.ttf "$template/drive_c/windows/Fonts/" || return 1
  # The registry reaches its files only when the server ends.
  wine_wait_server "$template"
}

# The template's registry settings as regedit wants them: UTF-16 with a byte-order mark,
# so that the Chinese font name survives.
_wine_env_settings_reg() {
  local name
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for name in "Microsoft JhengHei" "微軟正黑體" "PMingLiU" "MingLiU" "SimSun" "MS UI Gothic"; do
      printf '"%s"="%s"\r\n' "$name" "$WINE_ENV_REPLACEMENT_FONT"
    done
  } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; }
}

# wine_scenario_prefix NAME: prints the path of a fresh copy of the template for one
# scenario (an earlier copy of the same name is replaced).
wine_scenario_prefix() {
  local name=$1 template prefix
  template=$(wine_template_prefix) || return 1
  prefix="$WINE_ENV_DIR/scenarios/$name"
  if [ -d "$prefix" ]; then
    wine_wait_server "$prefix"
    rm -rf "$prefix"
  fi
  mkdir -p "$WINE_ENV_DIR/scenarios" || return 1
  cp -a "$template" "$prefix" || return 1
  echo "$prefix"
}

# wine_run PREFIX SECONDS PROGRAM [ARGS...]: runs the program in the prefix and returns
# its exit code; 124 when it ran out of time, after which the prefix's processes are killed.
wine_run() {
  local prefix=$1 limit=$2 rc=0
  shift 2
  WINEPREFIX="$prefix" timeout --kill-after=5 "$limit" wine "$@" || rc=$?
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    echo "wine-env: $1 ran out of its $limit s" >&2
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    rc=124
  fi
  return "$rc"
}

# wine_wait_server PREFIX [SECONDS]: waits until the prefix's wine server has ended (it
# lingers after the last program); kills it when it has not within the limit (default 30 s).
wine_wait_server() {
  local prefix=$1 limit=${2:-30}
  WINEPREFIX="$prefix" timeout "$limit" wineserver -w 2>/dev/null && return 0
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  return 0
}

# wine_windows_path PATH: the Windows name of a Linux path, through the Z: drive
# (for example for KORRIN_SIM_MACHINE, which the programs read as a Windows path).
wine_windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

# Wine for end-to-end tests: one template prefix per run, a copy of it per scenario, one
# Xvfb, programs run with a time-out. Source it from bash:
#
#   source tests/e2e/lib/wine-env.sh
#   wine_env_setup                        # exports WINEARCH, WINEDEBUG, ...; makes a work dir
#   trap wine_env_teardown EXIT
#   wine_start_xvfb
#   prefix=$(wine_scenario_prefix flash-ok)
#   rc=0; wine_run "$prefix" 60 "$prefix/drive_c/kit/KorrinFlash.exe" || rc=$?
#   wine_exec "$prefix" program.exe       # no time limit: something else watches it
#   wine_wait_server "$prefix"            # before looking at files the program wrote
#
# The prefixes have the width of the build under test, which WINE_ENV_ARCH names: win32
# (the default) for the 32-bit product, win64 for its x86-64 twin. The tests of a build
# get it from ctest (cmake/wine-test-environment.cmake). Some x86-64 hosts cannot execute
# 32-bit code at all; wine_host_runs_32bit tells, and there only win64 works.
#
# Functions return non-zero on failure and print the reason on stderr; none calls exit,
# so a caller running under `set -e` decides what a failure means.

WINE_ENV_DIR=${WINE_ENV_DIR:-}
WINE_ENV_OWN_DIR=0
WINE_ENV_XVFB_PID=
WINE_ENV_FONT_FOLDER=/usr/share/wine/fonts
WINE_ENV_REPLACEMENT_FONT="WenQuanYi Micro Hei"
# The Wine loader and server that wine_env_setup chose for the prefixes' width.
WINE_ENV_LOADER=wine
WINE_ENV_SERVER=wineserver

# wine_host_runs_32bit: succeeds when this host executes 32-bit x86 programs. It runs a
# 96-byte i386 Linux program that only exits with 32, under a 2-second time-out, so it
# needs no Wine and cannot hang; a kernel without 32-bit support refuses it with "Exec
# format error". WINE_ENV_NO_32BIT=1 makes it answer no on any host, to try the path of
# a 64-bit-only host. The answer is kept in WINE_ENV_HOST_RUNS_32BIT for child processes.
wine_host_runs_32bit() {
  local folder rc=0
  [ "${WINE_ENV_NO_32BIT:-0}" = 1 ] && return 1
  if [ -z "${WINE_ENV_HOST_RUNS_32BIT:-}" ]; then
    folder=$(mktemp -d "${TMPDIR:-/tmp}/wine-env-probe.XXXXXX") || return 1
    # ELF header, one loadable segment, then: mov eax,1; mov ebx,32; int 0x80 (exit 32).
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010'\
'\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000'\
'\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000'\
'\270\001\000\000\000\273\040\000\000\000\315\200' >"$folder/i386-exit-32"
    chmod +x "$folder/i386-exit-32"
    timeout 2 "$folder/i386-exit-32" 2>/dev/null || rc=$?
    rm -rf "$folder"
    if [ "$rc" = 32 ]; then
      WINE_ENV_HOST_RUNS_32BIT=yes
    else
      WINE_ENV_HOST_RUNS_32BIT=no
    fi
    export WINE_ENV_HOST_RUNS_32BIT
  fi
  [ "$WINE_ENV_HOST_RUNS_32BIT" = yes ]
}

# wine_env_setup [WORK_DIR]: exports the environment every wine call needs for prefixes
# of width WINE_ENV_ARCH, chooses the loader, and sets WINE_ENV_DIR, where the template
# and the scenario prefixes live (a new temporary folder unless given; teardown removes
# only a folder it made). Fails for win32 on a host that cannot execute 32-bit code.
wine_env_setup() {
  export WINEARCH=${WINE_ENV_ARCH:-win32}
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  case "$WINEARCH" in
    win32)
      if ! wine_host_runs_32bit; then
        echo "wine-env: this host cannot execute 32-bit code, so 32-bit Windows programs cannot run" \
          "here; the x86-64 twin (preset windows64) runs under 64-bit Wine" >&2
        return 1
      fi
      # Debian's wrapper picks the 32-bit loader, which 32-bit prefixes need.
      WINE_ENV_LOADER=wine
      WINE_ENV_SERVER=wineserver
      unset WINELOADER WINESERVER
      ;;
    win64)
      # The wrapper would pick the 32-bit loader whenever wine32 is installed: call the
      # 64-bit loader of the wine64 package directly, and name it to the programs Wine
      # starts itself.
      WINE_ENV_LOADER=$(_wine_env_wine64_file wine64) || return 1
      WINE_ENV_SERVER=$(_wine_env_wine64_file wineserver64) || return 1
      export WINELOADER=$WINE_ENV_LOADER WINESERVER=$WINE_ENV_SERVER
      ;;
    *)
      echo "wine-env: WINE_ENV_ARCH is '$WINEARCH'; win32 or win64 expected" >&2
      return 1
      ;;
  esac
  if [ -n "${1:-}" ]; then
    WINE_ENV_DIR=$1
    mkdir -p "$WINE_ENV_DIR" || return 1
  elif [ -z "$WINE_ENV_DIR" ]; then
    WINE_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/wine-env.XXXXXX") || return 1
    WINE_ENV_OWN_DIR=1
  fi
  export WINE_ENV_DIR
}

# _wine_env_wine64_file NAME: the path of the wine64 package's file of that name.
_wine_env_wine64_file() {
  local file
  file=$(dpkg -L wine64 2>/dev/null | grep -m1 "/$1\$")
  if [ -z "$file" ] || [ ! -x "$file" ]; then
    echo "wine-env: no $1 from the wine64 package (is wine64 installed?)" >&2
    return 1
  fi
  echo "$file"
}

# wine_env_build_for_host: the Windows build whose programs this host runs under Wine:
# "windows" (the 32-bit product) or, on a host that cannot execute 32-bit code, "windows64"
# (the x86-64 twin).
wine_env_build_for_host() {
  if wine_host_runs_32bit; then
    echo windows
  else
    echo windows64
  fi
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
      # The display is ours once its lock names our server: another server that took the
      # display first has a socket there too, and would be stopped under us.
      if [ -S "/tmp/.X11-unix/X$display" ] &&
        [ "$(tr -d ' \n' <"/tmp/.X${display}-lock" 2>/dev/null)" = "$WINE_ENV_XVFB_PID" ]; then
        export DISPLAY=":$display"
        return 0
      fi
      kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || break  # lost the display to another server
      sleep 0.05
    done
    # A server that lost the display has ended already: neither its kill nor its exit
    # status may stop a caller running under set -e before it tries the next display.
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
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
# first call: a new prefix of the chosen width with the settings headless runs need (no window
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
  WINEPREFIX="$template" timeout 120 "$WINE_ENV_LOADER" wineboot -i >/dev/null 2>&1 || return 1
  reg="$template/wine-env-settings.reg"
  _wine_env_settings_reg >"$reg" || return 1
  WINEPREFIX="$template" timeout 60 "$WINE_ENV_LOADER" regedit /S "$(wine_windows_path "$reg")" >/dev/null 2>&1 || return 1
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
  WINEPREFIX="$prefix" timeout --kill-after=5 "$limit" "$WINE_ENV_LOADER" "$@" || rc=$?
  if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
    echo "wine-env: $1 ran out of its $limit s" >&2
    wine_kill "$prefix"
    rc=124
  fi
  return "$rc"
}

# wine_exec PREFIX PROGRAM [ARGS...]: runs the program in the prefix with no time limit
# of its own and returns its exit code, for a program that something else with a limit
# watches (an end-to-end scenario's driver).
wine_exec() {
  local prefix=$1
  shift
  WINEPREFIX="$prefix" "$WINE_ENV_LOADER" "$@"
}

# wine_wait_server PREFIX [SECONDS]: waits until the prefix's wine server has ended (it
# lingers after the last program); kills it when it has not within the limit (default 30 s).
wine_wait_server() {
  local prefix=$1 limit=${2:-30}
  WINEPREFIX="$prefix" timeout "$limit" "$WINE_ENV_SERVER" -w 2>/dev/null && return 0
  wine_kill "$prefix"
  return 0
}

# wine_kill PREFIX: ends every program running in the prefix, and its server.
wine_kill() {
  WINEPREFIX="$1" "$WINE_ENV_SERVER" -k 2>/dev/null || true
}

# wine_windows_path PATH: the Windows name of a Linux path, through the Z: drive
# (for example for KORRIN_SIM_MACHINE, which the programs read as a Windows path).
wine_windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

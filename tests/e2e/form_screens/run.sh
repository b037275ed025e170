#!/usr/bin/env bash
# Runs form_screens under Wine and Xvfb, turns its bitmaps into PNG files in the artifact
# folder and checks that each picture has the window's outer height.
set -euo pipefail
program=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wine-env.sh"

wine_env_setup
trap wine_env_teardown EXIT
wine_start_xvfb
prefix=$(wine_scenario_prefix form-screens)

rm -rf "$artifacts"
mkdir -p "$artifacts"
rc=0
wine_run "$prefix" 120 "$program" "$(wine_windows_path "$artifacts")" || rc=$?
wine_wait_server "$prefix"
if [ "$rc" != 0 ]; then
  echo "form_screens ended with $rc" >&2
  exit 1
fi

for shot in Main-253 Main-390 Setting-253 Setting-390; do
  /usr/bin/convert "$artifacts/$shot.bmp" "$artifacts/$shot.png"
  rm "$artifacts/$shot.bmp"
  height=$(/usr/bin/identify -format '%h' "$artifacts/$shot.png")
  if [ "$height" != "${shot#*-}" ]; then
    echo "$shot.png is $height pixels high" >&2
    exit 1
  fi
done
echo "screenshots in $artifacts"

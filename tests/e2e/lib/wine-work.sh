#!/usr/bin/env bash
# The Wine work folder that one program's scenarios share (see wine-scenario-tests.cmake):
# "make" starts a run with a fresh template prefix, which each scenario copies; "remove"
# ends the run.
# Usage: wine-work.sh make|remove WORK
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
action=$1
work=$2

for prefix in "$work/template" "$work"/scenarios/*; do
  [ -d "$prefix" ] && wine_wait_server "$prefix"
done
rm -rf "$work"
if [ "$action" = make ]; then
  wine_env_setup "$work"
  wine_template_prefix >/dev/null
fi

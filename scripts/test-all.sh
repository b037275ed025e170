#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test: the native unit tests
# (sanitizers on) and the Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash .ci/install-prereqs

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows

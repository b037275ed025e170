#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every test: the native unit tests
# (sanitizers on), a bounded fuzz run, and the Windows build's tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash .ci/install-prereqs

cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

# A bounded libFuzzer run over the settings file (clang); its log is kept in build/fuzz.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target settings_file_fuzz
mkdir -p build/fuzz/settings_corpus
build/fuzz/tests/fuzz/settings_file_fuzz "$PWD/build/fuzz/settings_corpus" "$PWD/tests/fuzz/settings_corpus" \
  -max_total_time=60 -timeout=10 -artifact_prefix="$PWD/build/fuzz/" >build/fuzz/settings_file_fuzz.log 2>&1 ||
  { tail -n 40 build/fuzz/settings_file_fuzz.log; exit 1; }
echo "settings file fuzz: $(grep -o 'Done [0-9]* runs' build/fuzz/settings_file_fuzz.log), no failure"

cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
ctest --preset windows

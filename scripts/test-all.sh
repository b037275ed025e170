#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test: the native unit tests
# (sanitizers on), a bounded fuzz run, and the Windows build's tests under Wine: on the
# 32-bit product, or on its x86-64 twin where this host cannot execute 32-bit code.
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

# Both Windows builds: the 32-bit product must build everywhere; its x86-64 twin runs
# where the host cannot execute 32-bit code.
for preset in windows windows64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
done

# The Wine suite runs on the build this host can run; the other build's tests that need
# no Wine (its export checks) run too.
source tests/e2e/lib/wine-env.sh
if [ "$(wine_env_build_for_host)" = windows ]; then
  ctest --preset windows64 -LE e2e
  # The twin's main job, so the twin cannot rot where the product runs.
  bash scripts/demo.sh --twin >build/windows64/demo.log 2>&1 || { tail -n 30 build/windows64/demo.log; exit 1; }
  echo "x86-64 twin main job: $(grep '^Result:' build/windows64/demo.log | sed 's/^Result: *//')"
  echo "Wine suite: on the 32-bit product (preset windows)"
  ctest --preset windows
else
  ctest --preset windows -LE e2e
  echo "Wine suite: on the x86-64 twin (preset windows64): this host cannot run 32-bit code"
  ctest --preset windows64
fi

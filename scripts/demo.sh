#!/usr/bin/env bash
# The main job: builds the kit and updates the simulated notebook under Wine.
# Until KorrinFlash.exe exists, it builds the Windows preset and shows the part that runs
# today: the carried port library installed and opened under Wine on a simulated machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash .ci/install-prereqs
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"

echo "KorrinFlash.exe is not built yet; this will run the automatic update of the simulated"
echo "notebook under Wine. Running the port-library check on the simulated machine instead:"
ctest --preset windows -R 'e2e.portlib_smoke' --output-on-failure

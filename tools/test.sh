#!/bin/bash
# Builds all three builds (native, win64, win32) and runs the whole suite:
# native unit tests, and the Windows tests under Wine with Xvfb. Where this
# machine cannot run 32-bit programs, the 32-bit build is still built and
# its groups (wine32.*) show as skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-machine.sh"
# shellcheck source=wine-loader.sh
source "$root/tools/wine-loader.sh"
build=${OSTRIVEL_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
ostrivel_wine32_ready || echo "The 32-bit program's groups (wine32.*) are skipped: $ostrivel_no_32bit_cause."
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600

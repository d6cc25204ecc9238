#!/bin/bash
# Builds all three builds (native, win64, win32) and runs the whole suite:
# native unit tests, and the Windows tests under Wine with Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-machine.sh"
build=${OSTRIVEL_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600

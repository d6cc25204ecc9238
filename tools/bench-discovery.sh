#!/bin/bash
# Benchmark of the installation table under Wine: HMG_FIND over 1,250 to
# 5,000 uninstall entries and 500 to 2,000 root folders, beside a bare
# enumeration of the same keys and folders.
#
#   tools/bench-discovery.sh [BUILD]   (BUILD defaults to ./build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin="$build/win64/bin"
[ -x "$bin/bench_discovery.exe" ] || { echo "build first: $bin/bench_discovery.exe is missing" >&2; exit 1; }
session=$(mktemp -d /tmp/ostrivel-bench.XXXXXX)
trap '"$root/tools/wine-session.sh" stop "$session"; rm -rf "$session"' EXIT
"$root/tools/wine-session.sh" start "$session"
"$root/tools/wine-run.sh" "$session" bench "$bin" --drive d -- bench_discovery.exe D:
cat "$session/groups/bench/drive_c/ostrivel-tests/bench_discovery.exe.txt"

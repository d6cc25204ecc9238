#!/bin/bash
# Benchmarks of the discovery under Wine:
#  table:  HMG_FIND over 1,250 to 5,000 uninstall entries and 500 to 2,000
#          root folders, beside a bare enumeration of the same keys and folders;
#  reader: the HMG.CH version reader on a usual header set and on hostile
#          headers of about a megabyte each.
#
#   tools/bench-discovery.sh [BUILD] [table|reader]   (BUILD defaults to ./build; both by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
which=${2:-all}
# shellcheck source=wine-loader.sh
source "$root/tools/wine-loader.sh"
# The 32-bit build, the program users get, where this machine runs it;
# OSTRIVEL_BENCH_BUILD=win64 (or win32) asks for one.
ostrivel_pick_build "${OSTRIVEL_BENCH_BUILD:-}" || exit 1
bin="$build/$ostrivel_build/bin"
for f in bench_discovery.exe bench_hmg_ch.exe; do
  [ -x "$bin/$f" ] || { echo "build first: $bin/$f is missing" >&2; exit 1; }
done
session=$(mktemp -d /tmp/ostrivel-bench.XXXXXX)
trap '"$root/tools/wine-session.sh" stop "$session"; rm -rf "$session"' EXIT
"$root/tools/wine-session.sh" start "$session"
for program in bench_discovery bench_hmg_ch; do
  case "$which:$program" in all:* | table:bench_discovery | reader:bench_hmg_ch) ;; *) continue ;; esac
  "$root/tools/wine-run.sh" "$session" "$program" "$bin" --drive d -- "$program.exe" D:
  cat "$session/groups/$program/drive_c/ostrivel-tests/$program.exe.txt"
done

#!/bin/bash
# Whole-process time of the entry's start-up against a trivial Win32 program,
# side by side under the same Wine (one booted prefix, wineserver kept up).
# Not a test: it prints a table for the README's benchmark section.
#
#   tools/bench-startup.sh [BUILD] [RUNS]
#
# The start-up is measured through startup_probe.exe, which runs the whole
# start-up exactly as Ostrivel.exe does (command line, associations, rights,
# Ostrivel.ini, the batch-file check) and ends where the road would begin
# (Ostrivel.exe itself goes on into windows). The trivial
# program is exit_with.exe (records its command line and ends).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-20}
# shellcheck source=wine-loader.sh
source "$root/tools/wine-loader.sh"
# The 32-bit build, the program users get, where this machine runs it;
# OSTRIVEL_BENCH_BUILD=win64 (or win32) asks for one.
ostrivel_pick_build "${OSTRIVEL_BENCH_BUILD:-}" || exit 1
bin="$build/$ostrivel_build/bin"
for f in startup_probe.exe exit_with.exe; do
  [ -f "$bin/$f" ] || { echo "missing $bin/$f: build first (cmake --build $build)" >&2; exit 1; }
done

session=$(mktemp -d /tmp/ostrivel-bench.XXXXXX)
cleanup() {
  WINEPREFIX="$session/template" wineserver -k 2>/dev/null || true
  "$root/tools/wine-session.sh" stop "$session" >/dev/null 2>&1 || true
  rm -rf "$session"
}
trap cleanup EXIT
"$root/tools/wine-session.sh" start "$session" >/dev/null
# shellcheck disable=SC1091
source "$session/env"
ostrivel_use_wine
export DISPLAY WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$session/template"
dir="$WINEPREFIX/drive_c/bench"
mkdir -p "$dir/small" "$dir/large"
for d in small large; do cp "$bin/startup_probe.exe" "$dir/$d/"; done
cp "$bin/exit_with.exe" "$dir/"
# A usual Ostrivel.ini, and one of a megabyte (start-up grows with nothing else).
ini() {
  {
    printf '\xff\xfe'
    {
      printf '[Notes]\r\n'
      awk -v n="$2" 'BEGIN { x = sprintf("%60s", ""); gsub(/ /, "x", x); for (i = 0; i < n; i++) printf "line%d=%s\r\n", i, x }'
      printf '[CONFIGURATIONS]\r\nIDE_Option=3\r\nIDE_HMG_Version=C:\\HMG.3.4.4\r\nCompile_Mode=2\r\n'
      printf 'Set_for_HBP=F\r\nSet_In_Path=F\r\nPrg_Style=1\r\nCreate_Fmg=T\r\n'
    } | iconv -f UTF-8 -t UTF-16LE
  } >"$1"
}
ini "$dir/small/Ostrivel.ini" 0
ini "$dir/large/Ostrivel.ini" 7000
wineserver -p

# Median of RUNS whole-process times in milliseconds, after one warm-up run.
measure() {
  local times=()
  "$@" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

trivial=$(measure "$WINE" 'C:\bench\exit_with.exe' 0)
small=$(measure "$WINE" 'C:\bench\small\startup_probe.exe' demo)
large=$(measure "$WINE" 'C:\bench\large\startup_probe.exe' demo)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "Median of $runs runs each, $ostrivel_build build, wine $("$WINE" --version 2>/dev/null | sed 's/^wine-//'), $(nproc) cores"
printf '| %-44s | %8s | %9s |\n' "program" "ms" "× trivial"
printf '|%s|%s|%s|\n' "----------------------------------------------" "----------" "-----------"
printf '| %-44s | %8s | %9s |\n' "trivial Win32 program (exit_with.exe)" "$trivial" "1.00"
printf '| %-44s | %8s | %9s |\n' "start-up, usual Ostrivel.ini" "$small" "$(ratio "$small" "$trivial")"
printf '| %-44s | %8s | %9s |\n' "start-up, Ostrivel.ini of $(( $(stat -c %s "$dir/large/Ostrivel.ini") / 1024 )) KiB" "$large" "$(ratio "$large" "$trivial")"

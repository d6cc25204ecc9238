#!/bin/bash
# Runs one test program in a fresh copy of the session's Wine prefix.
#
#   wine-run.sh SESSION GROUP BIN [--drive LETTER] [--dpi N] [--screen WxH] [--32bit] -- PROGRAM.exe [ARGS...]
#
# BIN is the folder of the Windows build's programs; it is copied to
# C:\ostrivel-tests in the prefix, and PROGRAM runs from there. --drive d
# maps an extra drive letter to an empty folder of the group's own. --dpi N
# sets the display scaling to N dots per inch (96 is 100 %), on a screen
# that much larger than 1024 x 768, or on a screen of the size --screen
# gives (such as 1366x768). --32bit
# marks a 32-bit build: where this machine cannot run it, the group ends at
# once with 77 (CTest's "skipped") and one line that names the cause.
set -euo pipefail
# shellcheck source=wine-loader.sh
source "$(dirname "$0")/wine-loader.sh"
session=${1:?session}; group=${2:?group}; bin=${3:?bin}; shift 3
drives=()
dpi=
screen=
needs_32bit=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --drive) drives+=("$2"); shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --32bit) needs_32bit=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
shift
program=${1:?program}; shift
if [ -n "$needs_32bit" ] && ! ostrivel_wine32_ready; then
  echo "Skipped: the 32-bit build cannot run here: $ostrivel_no_32bit_cause."
  exit 77
fi
ostrivel_use_wine

# shellcheck disable=SC1091
source "$session/env"
export DISPLAY WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The locale the session booted with (see wine-session.sh).
export LC_ALL=C.UTF-8
prefix="$session/groups/$group"
export WINEPREFIX="$prefix"
# A test may pin a file with the Linux immutable attribute; nothing pinned
# may outlive the group, or the prefix could not be removed.
unpin() { chattr -i "$prefix"/drive_c/windows/system32/Ostrivel.bat 2>/dev/null || true; }
[ -d "$prefix" ] && { wineserver -k 2>/dev/null || true; unpin; rm -rf "$prefix"; }
mkdir -p "$session/groups"
# Hard links make the copy cheap; what Wine or a test rewrites in place is
# copied for real.
cp -al "$session/template" "$prefix"
for f in "$prefix"/*.reg "$prefix"/drive_c/windows/*.ini; do
  cp --remove-destination "$session/template/${f#"$prefix"/}" "$f"
done
# A process takes its dots per inch from the user's LogPixels when the
# wineserver loads the registry, so it goes in before the server starts.
if [ -n "$dpi" ]; then
  desktop='^\[Control Panel\\\\Desktop\] '
  sed -i "/$desktop/a \"LogPixels\"=dword:$(printf %08x "$dpi")" "$prefix/user.reg"
  grep -A1 "$desktop" "$prefix/user.reg" | grep -q '^"LogPixels"=' ||
    { echo "Failed: the display scaling could not be set in $prefix/user.reg" >&2; exit 1; }
fi
for d in "${drives[@]}"; do
  mkdir -p "$prefix/drive_$d"
  ln -s "../drive_$d" "$prefix/dosdevices/$d:"
done
mkdir -p "$prefix/drive_c/ostrivel-tests"
cp -r "$bin"/. "$prefix/drive_c/ostrivel-tests/"

# An X server of the group's own: groups run in parallel, and windows of
# one group must never take the focus from another's.
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  unpin
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
# A screen of 1024 x 768 at 100 %, and as much larger as the scaling is,
# unless the group asks for one of its own.
if [ -z "$screen" ]; then
  screen=1024x768
  [ -z "$dpi" ] || screen="$((1024 * dpi / 96))x$((768 * dpi / 96))"
fi
ostrivel_start_xvfb "$prefix" "$screen" || exit 1
wineserver -p
cd "$prefix/drive_c/ostrivel-tests"
# The output goes to a file (not a pipe: Wine's own background processes
# would hold a pipe open until the wineserver ends), shown as it comes, and
# is looked at afterwards: a group that passed but skipped a test ends with
# 77, CTest's "skipped".
output="$prefix/output.txt"
: >"$output"
set +e
"$WINE" "C:\\ostrivel-tests\\$program" "$@" >"$output" 2>&1 &
program_pid=$!
tail -n +1 -s 0.2 -f --pid="$program_pid" "$output"
wait "$program_pid"
rc=$?
set -e
if [ "$rc" -eq 0 ] && grep -qE '^\[  SKIPPED \] [0-9]+ test' "$output"; then
  rc=77
fi
exit $rc

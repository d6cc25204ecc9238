#!/bin/bash
# The fallback for machines that cannot run 32-bit programs, forced with
# OSTRIVEL_NO_32BIT=1 so that it runs on every machine:
#  - the loader is Wine's 64-bit one, never the `wine` wrapper (a stand-in
#    `wine` first in PATH fails the run if it is started);
#  - a 64-bit program runs through it in a copy of the session's prefix;
#  - a 32-bit group ends with 77 and one line that names the cause.
#
#   wine_loader_test.sh SESSION BUILD
set -euo pipefail
session=${1:?session}; build=${2:?build}
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

mkdir "$work/path"
printf '#!/bin/sh\ntouch "%s/wrapper-started"\nexit 1\n' "$work" >"$work/path/wine"
chmod +x "$work/path/wine"
export OSTRIVEL_NO_32BIT=1 PATH="$work/path:$PATH"

# The choice itself.
(
  unset WINELOADER
  # shellcheck source=../../tools/wine-loader.sh
  source "$tools/wine-loader.sh"
  ostrivel_use_wine
  [ "$WINE" = /usr/lib/wine/wine64 ] || { echo "FAILED: loader is '$WINE'"; exit 1; }
  [ "$(printenv WINELOADER)" = /usr/lib/wine/wine64 ] || { echo "FAILED: WINELOADER is not exported"; exit 1; }
  ! ostrivel_wine32_ready || { echo "FAILED: the 32-bit build counts as runnable"; exit 1; }
) || failures=$((failures + 1))

# A 64-bit program through that loader.
rc=0
"$tools/wine-run.sh" "$session" loader.64 "$build/win64/bin" -- exit_with.exe 7 >"$work/run64.txt" 2>&1 || rc=$?
[ "$rc" -eq 7 ] || { fail "exit_with.exe 7 ended with $rc:"; cat "$work/run64.txt"; }
[ -f "$session/groups/loader.64/drive_c/ostrivel-tests/exit_with.exe.log" ] || fail "exit_with.exe left no record"
[ ! -e "$work/wrapper-started" ] || fail "the wine wrapper was started"

# A 32-bit group: skipped, with its cause in one line.
rc=0
"$tools/wine-run.sh" "$session" loader.32 "$build/win32/bin" --32bit -- unit_tests.exe >"$work/run32.txt" 2>&1 || rc=$?
[ "$rc" -eq 77 ] || fail "the 32-bit group ended with $rc, not 77 (skipped)"
[ "$(wc -l <"$work/run32.txt")" -eq 1 ] && grep -q '^Skipped: .*OSTRIVEL_NO_32BIT=1' "$work/run32.txt" ||
  { fail "the skip does not name its cause in one line:"; cat "$work/run32.txt"; }
[ ! -d "$session/groups/loader.32" ] || fail "the skipped group prepared a prefix"

[ "$failures" -eq 0 ] && echo "PASSED: the 64-bit loader runs the 64-bit build; the 32-bit group is skipped with its cause"
exit $((failures > 0))

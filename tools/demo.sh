#!/bin/bash
# Starts Ostrivel under Wine on a demo project, as a double-click on an .hbp
# file would: sets up the machine and builds when needed, prepares a demo
# Wine prefix with a stand-in HMG copy, a demo project and an Ostrivel.ini
# that fixes that copy (IDE_Option 3), then runs Ostrivel.exe on the project.
#
#   tools/demo.sh            windows on $DISPLAY, or on a virtual screen (Xvfb)
#
# The prefix is $OSTRIVEL_DEMO_PREFIX (default ~/.ostrivel-demo); delete it to
# start afresh. The stand-in IDE and editor record how they were started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OSTRIVEL_BUILD:-$root/build}
prefix=${OSTRIVEL_DEMO_PREFIX:-$HOME/.ostrivel-demo}

"$root/tools/setup-machine.sh"
# shellcheck source=wine-loader.sh
source "$root/tools/wine-loader.sh"
ostrivel_step "configuring the build in $build" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release || exit 1
ostrivel_step "building in $build" cmake --build "$build" || exit 1
# The 32-bit program, the one users get, where this machine runs it (the
# prefix is a 64-bit Windows); otherwise the 64-bit one.
ostrivel_pick_build
bin=$build/$ostrivel_build/bin
ostrivel_use_wine

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
xvfb_pid=
screen=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$screen" ] || rm -rf "$screen"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  screen=$(mktemp -d)
  ostrivel_start_xvfb "$screen" || exit 1
  echo "No DISPLAY: Ostrivel's windows go to a virtual screen ($DISPLAY)."
fi

if [ ! -d "$prefix/drive_c" ]; then
  echo "Preparing the demo prefix $prefix (once, about 15 s)..."
  ostrivel_step "preparing the Wine prefix $prefix" "$WINE" wineboot -i ||
    { echo "Delete $prefix to start afresh." >&2; exit 1; }
  wineserver -w
elif [ "$ostrivel_build" = win32 ] && [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  # A prefix made before Wine's 32-bit part was installed lacks it.
  echo "Adding Wine's 32-bit part to the demo prefix $prefix..."
  ostrivel_step "adding Wine's 32-bit part to the prefix $prefix" "$WINE" wineboot -u || exit 1
  wineserver -w
fi
c=$prefix/drive_c

# The stand-in HMG copy: what Ostrivel looks for in an HMG folder.
hmg=$c/HMG.3.4.4
mkdir -p "$hmg/IDE" "$hmg/INCLUDE"
cp "$bin/record_args.exe" "$hmg/IDE/IDE.exe"
printf 'HMG 3.4.4\r\n' >"$hmg/Version.txt"
printf 'HMG 3.4.4 (stand-in for the demo)\r\n' >"$hmg/ChangeLog.txt"
printf '// Stand-in for the demo\r\n#define HMGVERSION "HMG 3.4.4"\r\n' >"$hmg/INCLUDE/HMG.CH"

# A stand-in editor for .prg files.
mkdir -p "$c/Editor"
cp "$bin/record_args.exe" "$c/Editor/editor.exe"
ostrivel_step "associating .prg files with the stand-in editor" \
  "$WINE" reg add 'HKCR\.prg' /ve /d OstrivelDemo.prg /f || exit 1
ostrivel_step "the stand-in editor's command" \
  "$WINE" reg add 'HKCR\OstrivelDemo.prg\shell\open\command' /ve /d '"C:\Editor\editor.exe" "%1"' /f || exit 1

# Ostrivel with its configuration: the HMG copy above, fixed.
mkdir -p "$c/Ostrivel"
cp "$bin/Ostrivel.exe" "$c/Ostrivel/"
{
  printf '\xff\xfe'
  printf '[CONFIGURATIONS]\r\nIDE_Option=3\r\nIDE_HMG_Version=C:\\HMG.3.4.4\r\nCompile_Mode=2\r\nSet_for_HBP=F\r\nSet_In_Path=F\r\nPrg_Style=1\r\nCreate_Fmg=T\r\n' | iconv -f UTF-8 -t UTF-16LE
} >"$c/Ostrivel/Ostrivel.ini"

# The demo project.
demo=$c/Demo
mkdir -p "$demo"
printf 'demo.prg\r\n' >"$demo/demo.hbp"
printf '\xEF\xBB\xBF#include "hmg.ch"\r\n\r\nFUNCTION Main()\r\n   MsgInfo("Hello from the demo")\r\nRETURN NIL\r\n' >"$demo/demo.prg"
rm -f "$hmg/IDE/IDE.exe.log" "$c/Editor/editor.exe.log" "$c/Ostrivel/ErrorLog.Htm"

echo "Running: Ostrivel.exe \"C:\\Demo\\demo.hbp\""
wineserver -p 2>/dev/null || true  # already up is fine
cd "$c/Ostrivel"  # the process's current folder (ErrorLog.Htm goes there)
status=0
if [ -n "$xvfb_pid" ]; then
  # Nobody can answer a window on a virtual screen: half a minute.
  timeout 30 "$WINE" 'C:\Ostrivel\Ostrivel.exe' 'C:\Demo\demo.hbp' || status=$?
  [ "$status" -eq 124 ] && echo "Ostrivel still showed a window on the virtual screen after 30 s; ended it."
else
  "$WINE" 'C:\Ostrivel\Ostrivel.exe' 'C:\Demo\demo.hbp' || status=$?
fi
echo "Ostrivel ended (status $status)."
# The IDE and the editor are started, not waited for: give them a moment.
for _ in $(seq 50); do
  [ -f "$hmg/IDE/IDE.exe.log" ] && [ -f "$c/Editor/editor.exe.log" ] && break
  sleep 0.1
done
for log in "$hmg/IDE/IDE.exe.log" "$c/Editor/editor.exe.log"; do
  if [ -f "$log" ]; then
    echo "--- ${log#"$c"/} (how it was started):"
    cat "$log"
  fi
done
[ -f "$c/Ostrivel/ErrorLog.Htm" ] && { echo "--- ErrorLog.Htm:"; cat "$c/Ostrivel/ErrorLog.Htm"; }
exit 0

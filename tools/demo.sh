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
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
# The 32-bit program, the one users get; the prefix is a 64-bit Windows.
bin=$build/win32/bin

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '\n' <"$display_file")"
  rm -f "$display_file"
  echo "No DISPLAY: Ostrivel's windows go to a virtual screen ($DISPLAY)."
fi

if [ ! -d "$prefix/drive_c" ]; then
  echo "Preparing the demo prefix $prefix (once, about 15 s)..."
  wineboot -i >/dev/null 2>&1
  wineserver -w
elif [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
  # A prefix made before Wine's 32-bit part was installed lacks it.
  echo "Adding Wine's 32-bit part to the demo prefix $prefix..."
  wineboot -u >/dev/null 2>&1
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
wine reg add 'HKCR\.prg' /ve /d OstrivelDemo.prg /f >/dev/null 2>&1
wine reg add 'HKCR\OstrivelDemo.prg\shell\open\command' /ve /d '"C:\Editor\editor.exe" "%1"' /f >/dev/null 2>&1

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
  timeout 30 wine 'C:\Ostrivel\Ostrivel.exe' 'C:\Demo\demo.hbp' || status=$?
  [ "$status" -eq 124 ] && echo "Ostrivel still showed a window on the virtual screen after 30 s; ended it."
else
  wine 'C:\Ostrivel\Ostrivel.exe' 'C:\Demo\demo.hbp' || status=$?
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

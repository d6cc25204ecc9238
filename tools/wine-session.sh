#!/bin/bash
# One Wine session for a test run: an X server of its own and a booted Wine
# prefix that every test group copies.
#
#   wine-session.sh start DIR   start Xvfb, boot DIR/template, write DIR/env
#   wine-session.sh stop DIR    end every wineserver of DIR's prefixes, end Xvfb
#
# Everything started here is ended by its own process id.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?session folder}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the ANSI code page from the locale; C.UTF-8 gives that of an
# English Windows (1252), which the tests of ANSI texts are written for.
export LC_ALL=C.UTF-8

stop_session() {
  if [ -d "$dir/groups" ] || [ -d "$dir/template" ]; then
    for prefix in "$dir"/template "$dir"/groups/*; do
      [ -d "$prefix/drive_c" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
  fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid"
  fi
}

case "$cmd" in
  start)
    stop_session
    # What a test pinned (the Linux immutable attribute) must let go first.
    chattr -i "$dir"/groups/*/drive_c/windows/system32/Ostrivel.bat 2>/dev/null || true
    rm -rf "$dir"
    mkdir -p "$dir"
    # Xvfb picks a free display itself and tells us which on fd 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
      [ -s "$dir/display" ] && break
      sleep 0.1
    done
    [ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    display=":$(tr -d '\n' <"$dir/display")"
    export DISPLAY=$display
    export WINEPREFIX="$dir/template"
    wineboot -i >/dev/null 2>&1
    # Windows close in milliseconds and get captions without a window manager.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Fonts close to Windows' widths.
    for pair in "Arial=Liberation Sans" "Courier New=Liberation Mono" "Times New Roman=Liberation Serif"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1
    done
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -w
    # Only C: (and what a group adds): the drive list is part of what is tested.
    rm -f "$WINEPREFIX/dosdevices/z:"
    { echo "DISPLAY=$display"; } >"$dir/env"
    ;;
  stop)
    stop_session
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

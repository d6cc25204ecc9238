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
# shellcheck source=wine-loader.sh
source "$(dirname "$0")/wine-loader.sh"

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
    ostrivel_start_xvfb "$dir" || exit 1
    echo "$xvfb_pid" >"$dir/xvfb.pid"
    ostrivel_use_wine
    ostrivel_runs_32bit || echo "Wine starts through its 64-bit loader: $ostrivel_no_32bit_cause."
    export WINEPREFIX="$dir/template"
    ostrivel_step "booting the Wine prefix $WINEPREFIX" "$WINE" wineboot -i || exit 1
    # Windows close in milliseconds and get captions without a window manager.
    ostrivel_step "the registry setting for windows without a window manager" \
      "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || exit 1
    # Fonts close to Windows' widths.
    for pair in "Arial=Liberation Sans" "Courier New=Liberation Mono" "Times New Roman=Liberation Serif"; do
      ostrivel_step "the registry setting for the font ${pair%%=*}" \
        "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f || exit 1
    done
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -w
    # Only C: (and what a group adds): the drive list is part of what is tested.
    rm -f "$WINEPREFIX/dosdevices/z:"
    { echo "DISPLAY=$DISPLAY"; } >"$dir/env"
    ;;
  stop)
    stop_session
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

# Sourced by every script that starts Wine: finds out whether this machine
# runs 32-bit programs and picks Wine's loader accordingly.
#
# Wine's 32-bit part (wine32:i386) is 32-bit Linux code. A kernel without
# IA32 emulation refuses it, and Debian's `wine` wrapper (and so `wineboot`)
# still prefers it once it is installed, so there Wine must be started
# through its 64-bit loader, and only 64-bit Windows programs can run.
#
#   ostrivel_runs_32bit    0 where 32-bit Linux programs run; otherwise 1,
#                          with the cause in $ostrivel_no_32bit_cause
#   ostrivel_wine32_ready  0 where the 32-bit Windows build can run under
#                          Wine here (the above, and wine32:i386 installed)
#   ostrivel_use_wine      sets $WINE to the loader to start Wine with (and
#                          exports WINELOADER for the 64-bit one)
#
# OSTRIVEL_NO_32BIT=1 makes the check answer "cannot" on any machine, so the
# fallback can be tried where 32-bit programs run.

ostrivel_wine64_loader=/usr/lib/wine/wine64
ostrivel_wine32_loader=/usr/lib/wine/wine

# The smallest i386 Linux program: one segment whose code is exit(42).
# It needs no 32-bit library, so the check works before anything 32-bit
# is installed.
ostrivel_write_probe() {
  printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\10\64\0\0\0\0\0\0\0\0\0\0\0\64\0\40\0\1\0\0\0\0\0\0\0' >"$1"
  printf '\1\0\0\0\0\0\0\0\0\200\4\10\0\200\4\10\140\0\0\0\140\0\0\0\5\0\0\0\0\20\0\0' >>"$1"
  printf '\270\1\0\0\0\273\52\0\0\0\315\200' >>"$1"
  chmod +x "$1"
}

ostrivel_runs_32bit() {
  if [ -n "${ostrivel_32bit_answer:-}" ]; then
    [ "$ostrivel_32bit_answer" = yes ]
    return
  fi
  ostrivel_no_32bit_cause=
  if [ "${OSTRIVEL_NO_32BIT:-}" = 1 ]; then
    ostrivel_32bit_answer=no
    ostrivel_no_32bit_cause="OSTRIVEL_NO_32BIT=1 makes this machine count as one that cannot run 32-bit programs"
    return 1
  fi
  # A folder that may run programs: a temporary one can be mounted noexec,
  # which a copy of a 64-bit program beside the probe tells apart.
  local dir base rc out
  for base in "${TMPDIR:-/tmp}" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"; do
    dir=$(mktemp -d "$base/ostrivel-probe.XXXXXX" 2>/dev/null) || continue
    cp /bin/true "$dir/control" 2>/dev/null && "$dir/control" 2>/dev/null && break
    rm -rf "$dir"
    dir=
  done
  if [ -z "$dir" ]; then
    ostrivel_32bit_answer=no
    ostrivel_no_32bit_cause="no folder here lets a probe program run, so 32-bit programs count as unable to run"
    return 1
  fi
  ostrivel_write_probe "$dir/probe32"
  out=$("$dir/probe32" 2>&1) && rc=0 || rc=$?
  rm -rf "$dir"
  if [ "$rc" -eq 42 ]; then
    ostrivel_32bit_answer=yes
    return 0
  fi
  ostrivel_32bit_answer=no
  out=${out##*: }
  [ -n "$out" ] || out="exit status $rc"
  ostrivel_no_32bit_cause="this machine cannot run 32-bit programs (a 32-bit probe program got: $out)"
  return 1
}

ostrivel_wine32_ready() {
  ostrivel_runs_32bit || return 1
  if [ ! -x "$ostrivel_wine32_loader" ]; then
    ostrivel_no_32bit_cause="Wine's 32-bit part is not installed (wine32:i386; tools/setup-machine.sh installs it)"
    return 1
  fi
}

ostrivel_use_wine() {
  if ostrivel_runs_32bit; then
    WINE=wine
  else
    WINE=$ostrivel_wine64_loader
    export WINELOADER=$ostrivel_wine64_loader
  fi
}

# The Windows build to run: win32, the program users get, where it can run
# here; otherwise win64, saying why in one line. An explicit request for
# win32 that cannot be met fails with the cause.
#   ostrivel_pick_build [REQUESTED]   sets $ostrivel_build
ostrivel_pick_build() {
  ostrivel_build=${1:-}
  if [ -z "$ostrivel_build" ]; then
    ostrivel_build=win32
    if ! ostrivel_wine32_ready; then
      ostrivel_build=win64
      echo "Running the 64-bit build: $ostrivel_no_32bit_cause."
    fi
  elif [ "$ostrivel_build" = win32 ] && ! ostrivel_wine32_ready; then
    echo "The 32-bit build cannot run here: $ostrivel_no_32bit_cause." >&2
    return 1
  fi
}

# Runs one step of preparing Wine quietly; when it fails, says which step
# failed and shows what the command printed.
#   ostrivel_step "what it does" COMMAND [ARGS...]
ostrivel_step() {
  local what=$1 log rc
  shift
  log=$(mktemp)
  "$@" >"$log" 2>&1 && rc=0 || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "Failed: $what (exit status $rc from: $*). Its output:" >&2
    sed 's/^/  /' "$log" >&2
    [ -s "$log" ] || echo "  (none)" >&2
  fi
  rm -f "$log"
  return "$rc"
}

# Starts a virtual screen on a free display: Xvfb picks the number and tells
# it on fd 3. Sets $xvfb_pid and exports DISPLAY; when the server does not
# come up, shows what it printed and returns 1.
#   ostrivel_start_xvfb FOLDER [WIDTHxHEIGHT]   (keeps the display number and
#   the log in FOLDER; the screen is 1024x768 unless given)
ostrivel_start_xvfb() {
  local work=$1 screen=${2:-1024x768} _
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "Failed: the virtual screen (Xvfb) did not start. Its output:" >&2
    sed 's/^/  /' "$work/xvfb.log" >&2
    [ -s "$work/xvfb.log" ] || echo "  (none)" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    return 1
  fi
  DISPLAY=":$(tr -d '\n' <"$work/display")"
  export DISPLAY
}

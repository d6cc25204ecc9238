#!/bin/bash
# Installs what a fresh Debian 12 machine lacks for building and testing
# Ostrivel. Safe to run again: apt-get skips what is there.
#
# wine32:i386 is Wine's 32-bit part: with it a 64-bit prefix runs 32-bit
# programs as 64-bit Windows does (syswow64, Sysnative, Wow6432Node), so the
# 32-bit Ostrivel.exe that users get runs under test too. It is 32-bit Linux
# code, so it is installed only where this machine runs 32-bit programs;
# elsewhere both programs are still built, and the 64-bit one is tested.
# A 32-bit part installed before on such a machine is left as it is.
set -euo pipefail
# shellcheck source=wine-loader.sh
source "$(dirname "$0")/wine-loader.sh"
packages=(
  cmake ninja-build g++ googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 wine xvfb fonts-liberation fonts-wine
  e2fsprogs
)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
need_update=
if ostrivel_runs_32bit; then
  packages+=(wine32:i386)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
    need_update=1
  fi
elif dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  echo "Wine's 32-bit part (wine32:i386) is installed but cannot run: $ostrivel_no_32bit_cause; Wine is started through its 64-bit loader."
else
  echo "Not installing Wine's 32-bit part (wine32:i386): $ostrivel_no_32bit_cause."
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ -n "$need_update" ]; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

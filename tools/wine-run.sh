#!/usr/bin/env bash
# Runs a Windows program under Wine, headless and bounded in time; the exit
# status is the program's. CTest starts the Windows test programs through
# this wrapper (the cross toolchains name it as their emulator).
#
# WINEPREFIX: the Wine prefix to use. When unset, a fresh one is made in a
# temporary folder and removed afterwards. A prefix that does not exist yet
# is created first (wineboot), which takes a while on first use.
# KESTRUM_WINE_TIMEOUT: seconds each step may take (default 300).
# Usage: tools/wine-run.sh program.exe [arguments...]
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 program.exe [arguments...]" >&2
  exit 2
fi
limit=${KESTRUM_WINE_TIMEOUT:-300}
export WINEDEBUG=-all
# No Mono or Gecko: their installers would be offered when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

own_prefix=
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kestrum-wine.XXXXXX") || exit 1
  own_prefix=1
fi
export WINEPREFIX
finish() {
  if [ -n "$own_prefix" ]; then
    timeout 60 wineserver -k >/dev/null 2>&1
    rm -rf "$WINEPREFIX"
  fi
}
trap finish EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if ! timeout "$limit" wineboot --init >/dev/null 2>&1; then
    echo "wine-run: creating the Wine prefix $WINEPREFIX failed or took over $limit s" >&2
    exit 1
  fi
fi
timeout "$limit" wine "$@"
status=$?
[ $status -eq 124 ] && echo "wine-run: $1 took over $limit s" >&2
exit $status

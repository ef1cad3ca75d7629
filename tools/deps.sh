#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrum need, when
# any of them is missing. The lists live in tools/deps/*.txt, one package per
# line; a package named pkg:i386 turns on the i386 architecture first.
# Usage: tools/deps.sh [list ...]   (default: every list; e.g. core demo)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=()
if [ $# -eq 0 ]; then lists=("$here"/deps/*.txt); else for l in "$@"; do lists+=("$here/deps/$l.txt"); done; fi
read -r -a wanted <<<"$(sed 's/#.*//' "${lists[@]}" | xargs)"
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
run() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  run dpkg --add-architecture i386
fi
run apt-get update -qq
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

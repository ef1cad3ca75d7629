#!/bin/sh
# Checks a built Kestrum.dll with objdump.
#   exports         the export table holds exactly the entries of
#                   src/kestrum.def, under their plain names and ordinals
#   imports         the DLL imports from system libraries only (KERNEL32 and
#                   the C runtime: msvcrt or the UCRT), nothing from libgcc,
#                   libstdc++ or winpthread
# (tests/platform/check_no_x87.sh checks the DLL's floating-point code.)
# Usage: check_dll_file.sh exports|imports OBJDUMP Kestrum.dll
set -eu
check=$1 objdump=$2 dll=$3
here=$(cd "$(dirname "$0")" && pwd)
def=$here/../../src/kestrum.def
. "$here/../support/entry_names.sh"
count=$(def_names "$def" | wc -l)

fail() { echo "FAIL: $*"; exit 1; }

check_exports() {
  "$objdump" -p "$dll" >"$tmp"
  base=$(sed -n 's/^Export Address Table -- Ordinal Base \([0-9]*\).*/\1/p' "$tmp")
  [ "$base" = 1 ] || fail "ordinal base is '$base', not 1"
  addresses=$(sed -n '/^Export Address Table -- Ordinal Base/,/^$/p' "$tmp" | grep -c 'Export RVA')
  [ "$addresses" = "$count" ] || fail "$addresses addresses in the export address table, not $count"
  # Each line of the name table is "[index] name"; the ordinal is index + base.
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' "$tmp" |
    sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\2 @\1/p' |
    awk -v base="$base" '{ sub(/@/, "", $2); print $1 " @" $2 + base }' >"$tmp.names"
  def_names "$def" >"$tmp.want"
  echo "exported names with their ordinals:"
  sed 's/^/  /' "$tmp.names"
  diff -u "$tmp.want" "$tmp.names" >/dev/null ||
    fail "the export table differs from the $count entries of $def: $(diff "$tmp.want" "$tmp.names" | tr '\n' ' ')"
}

check_imports() {
  "$objdump" -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' >"$tmp"
  echo "imported libraries: $(tr '\n' ' ' <"$tmp")"
  grep -qix 'kernel32\.dll' "$tmp" || fail "KERNEL32.dll is not imported"
  if grep -viE '^(kernel32\.dll|msvcrt\.dll|ucrtbase\.dll|api-ms-win-crt-[a-z0-9-]+\.dll)$' "$tmp"; then
    fail "imports beyond KERNEL32 and the C runtime"
  fi
}

tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.names" "$tmp.want"' EXIT
case $check in
  exports) check_exports ;;
  imports) check_imports ;;
  *) echo "unknown check $check" >&2; exit 2 ;;
esac
echo "ok: $check of $dll"

#!/bin/sh
# Checks that an x86 build of the library (Kestrum.dll for x64 or x86, or the
# Linux i386 libKestrum.so) computes doubles with SSE2 alone:
# - the disassembly of the whole file, math functions and the statically
#   linked runtime included, has no x87 instruction other than moves between
#   memory and the x87 registers (as the return of a double in st(0) needs),
#   constant loads, conditional moves and the control instructions that save
#   and restore the host's settings: anything else computes, compares,
#   classifies or converts;
# - the file imports no math function from a shared library (ELF dynamic
#   symbols, PE import tables), whose 32-bit x86 code would be x87 code;
# - the library's own functions (the entries of src/kestrum.def and
#   everything in namespace kestrum) hold SSE2 double arithmetic, so that the
#   first check looked at the library's code at all.
# Usage: check_no_x87.sh OBJDUMP FILE
set -eu
objdump=$1 file=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/entry_names.sh"
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$objdump" -d --no-show-raw-insn "$file" >"$tmp"
functions=$(grep -c '^[0-9a-f]* <.*>:$' "$tmp" || true)
echo "disassembled $functions functions of $file"

# Every instruction line is "address:<TAB>mnemonic operands"; prefixes
# (segment, rep, lock, data16, ...) come first and are skipped. Every x87
# mnemonic starts with f, so the x87 instructions not allowed are all the
# f mnemonics outside the allowed list, whatever size suffix or pop form
# the disassembler gives them.
allowed='fld[slt]?|fst[slt]?|fstp[slt]?|fld(1|z|pi|l2e|l2t|lg2|ln2)|fxch|fcmovn?(b|e|be|u)|ffreep?|fincstp|fdecstp|fnop|fwait|fn?(init|clex|stcw|stsw|stenv|save[ls]?)|fldcw|fldenv[ls]?|frstor[ls]?|fxsave(64)?|fxrstor(64)?'
prefix='cs|ds|es|fs|gs|ss|rep|repz|repe|repnz|repne|lock|data16|data32|addr16|addr32|notrack|bnd|xacquire|xrelease|rex([.][a-z]+)?|[{][a-z0-9]+[}]'
entries=$(def_names "$here/../../src/kestrum.def" |
  awk '{ sub(/^_+/, "", $1); printf "%s%s", sep, $1; sep = "|" }')
awk -F'\t' -v allowed="^($allowed)\$" -v prefix="^($prefix)\$" \
    -v ours_pattern="^<_*(($entries)|ZN7kestrum.*)>:\$" -v out="$tmp.counts" '
    /^[0-9a-f]+ <.*>:$/ {
      fn = $0; sub(/^[0-9a-f]+ /, "", fn)
      ours = (fn ~ ours_pattern); if (ours) library++
      next }
    NF >= 2 {
      n = split($2, word, " ")
      for (i = 1; i <= n && word[i] ~ prefix; i++) {}
      if (i > n) next
      m = word[i]
      if (m ~ /^f/ && m !~ allowed) print "x87 " fn " " m
      if (ours && m ~ /^v?((add|sub|mul|div|sqrt|min|max|ucomi|comi)sd|cvtt?sd2si[lq]?)$/) sse2++ }
    END { printf "%d %d\n", library, sse2 > out }' "$tmp" >"$tmp.x87"
read -r library sse2 <"$tmp.counts"
hits=$(sed -n 's/^x87 //p' "$tmp.x87" | sort | uniq -c)
rm -f "$tmp.counts" "$tmp.x87"
if [ -n "$hits" ]; then
  echo "FAIL: x87 arithmetic (count, function, instruction):"
  echo "$hits" | head -40
  exit 1
fi

# Imported functions: ELF's undefined dynamic symbols, or the names listed
# under each "DLL Name:" of a PE file's import tables.
if "$objdump" -T "$file" >"$tmp" 2>/dev/null; then
  imported=$(awk '$0 ~ /\*UND\*/ { print $NF }' "$tmp")
else
  "$objdump" -p "$file" >"$tmp"
  imported=$(awk '/^The Import Tables/ { on = 1 } /^The Export Tables/ { on = 0 }
                  on && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ { print $NF }' "$tmp")
  [ -n "$imported" ] || fail "no imported function found in $file"
fi
math=$(echo "$imported" |
  grep -E '^_*(sin|cos|tan|sincos|atan|atan2|asin|acos|exp|exp2|expm1|log|log2|log10|log1p|pow|sqrt|hypot|fmod|remainder|floor|ceil|trunc|round|lround|rint|lrint|nearbyint|fmin|fmax|fabs|ldexp|frexp|scalbn|ilogb|logb|cbrt)[fl]?$' || true)
[ -z "$math" ] || fail "imports math functions from a shared library: $(echo "$math" | tr '\n' ' ')"

[ "$library" -gt 0 ] || fail "no function of the library found in the disassembly"
[ "$sse2" -gt 0 ] || fail "no SSE2 double arithmetic in the library's $library functions"
echo "ok: no x87 arithmetic and no imported math function in $file;" \
  "$sse2 SSE2 double instructions in the library's $library functions"

# The libFuzzer target over every entry (fuzz/), built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, run for about a minute on a
# copy of the seed corpus. Any finding fails the step; the input that found
# it is kept in build/fuzz/findings/ to become a regression case.
# KESTRUM_FUZZ_SECONDS changes the time budget.
set -uo pipefail
dir="$KESTRUM_ROOT/build/fuzz"
cmake -S "$KESTRUM_ROOT" -B "$dir" -DKESTRUM_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRUM_BUILD_FUZZ=ON -DKESTRUM_BUILD_TESTS=OFF -DKESTRUM_BUILD_DEMO=OFF >/dev/null || exit 1
cmake --build "$dir" -j"$KESTRUM_JOBS" --target kestrum-fuzz || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$KESTRUM_ROOT/fuzz/corpus" "$work/corpus"
mkdir -p "$dir/findings"
"$dir/fuzz/kestrum-fuzz" -max_total_time="${KESTRUM_FUZZ_SECONDS:-60}" -seed=1 -max_len=2048 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$dir/findings/" -print_final_stats=1 "$work/corpus" >"$work/fuzz.log" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
  tail -n 60 "$work/fuzz.log"
  echo "fuzz: finding (exit $rc); inputs in $dir/findings/"
  exit 1
fi
grep -E '^Done|stat::(number_of_executed_units|new_units_added)' "$work/fuzz.log"

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer.
. "$KESTRUM_ROOT/tools/test.d/lib.sh.inc"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_and_test clang-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRUM_SANITIZE=address,undefined

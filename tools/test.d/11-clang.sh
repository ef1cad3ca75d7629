# Release build with clang++ and the whole suite.
. "$KESTRUM_ROOT/tools/test.d/lib.sh.inc"
build_and_test clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

# Release build with g++ and the whole suite.
. "$KESTRUM_ROOT/tools/test.d/lib.sh.inc"
build_and_test gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++

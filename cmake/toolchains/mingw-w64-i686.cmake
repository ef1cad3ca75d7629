# 32-bit Windows (x86) with Debian's mingw-w64 cross compilers. The processor
# name i686 selects the SSE2 floating-point flags in KestrumFlags.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KESTRUM_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# The library must never need an exception object or a thread-local area: a
# C host that loads it cannot survive either failing to be allocated. Run as
#   cmake -DSOURCE_DIR=<src> -DLIBRARY=<libKestrum.so> -DNM=<nm> -DREADELF=<readelf> -P check_no_unwinding.cmake
# It fails when a source (comments left out) says thread_local, throw, try,
# catch or new, when the shared library asks the C++ runtime for an exception,
# operator new or a thread-local block, or when it has a thread-local segment.
set(problems "")

file(GLOB_RECURSE sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(code MATCHES "(^|[^A-Za-z0-9_])(thread_local|throw|try|catch|new)([^A-Za-z0-9_]|$)")
      string(APPEND problems "${source}:${number}: ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}" OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  string(APPEND problems "${NM} failed on ${LIBRARY}\n")
endif()
string(REGEX MATCHALL "(__cxa_(throw|allocate_exception|rethrow|thread_atexit[A-Za-z_]*)|__tls_get_addr|_Zn[wa][A-Za-z0-9_]*|_ZSt[0-9]+__throw_[A-Za-z0-9_]*)"
       needed "${undefined}")
foreach(symbol IN LISTS needed)
  string(APPEND problems "${LIBRARY} needs ${symbol}\n")
endforeach()

execute_process(COMMAND "${READELF}" -lW "${LIBRARY}" OUTPUT_VARIABLE segments RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR segments MATCHES "\n  TLS ")
  string(APPEND problems "${LIBRARY} has a thread-local segment (or ${READELF} failed)\n")
endif()

if(problems)
  message(FATAL_ERROR "exceptions or thread-local storage on the library's paths:\n${problems}")
endif()
message(STATUS "no exception, operator new or thread-local storage in ${LIBRARY}")

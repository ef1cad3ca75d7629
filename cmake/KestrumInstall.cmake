# Installation: the shared library (with its SONAME and version links), the
# public header, a CMake package giving the imported target Kestrum::Kestrum,
# and a pkg-config file, all under the GNUInstallDirs locations. The static
# build of the sources exists for the tests only and is not installed.
include(CMakePackageConfigHelpers)

set(KESTRUM_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrum)

install(TARGETS Kestrum EXPORT KestrumTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/kestrum.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT KestrumTargets
  NAMESPACE Kestrum::
  FILE KestrumTargets.cmake
  DESTINATION ${KESTRUM_CMAKE_DIR})
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/KestrumConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KestrumConfig.cmake
  INSTALL_DESTINATION ${KESTRUM_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/KestrumConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/KestrumConfig.cmake
  ${PROJECT_BINARY_DIR}/KestrumConfigVersion.cmake
  DESTINATION ${KESTRUM_CMAKE_DIR})

# The pkg-config file finds its prefix from its own location when the
# install directories are relative, so an install moved with
# `cmake --install --prefix` still describes itself correctly.
set(KESTRUM_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KESTRUM_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(KESTRUM_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(KESTRUM_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH KESTRUM_PC_UP /prefix/${KESTRUM_PC_DIR} /prefix)
  set(KESTRUM_PC_PREFIX "\${pcfiledir}/${KESTRUM_PC_UP}")
  set(KESTRUM_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(KESTRUM_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrum.pc.in ${PROJECT_BINARY_DIR}/kestrum.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kestrum.pc DESTINATION ${KESTRUM_PC_DIR})

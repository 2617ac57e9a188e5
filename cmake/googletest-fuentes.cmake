# GoogleTest built from source, for a cross build that has no GoogleTest for its target system.
# Debian's libgtest-dev ships the sources; the targets are the ones find_package(GTest) gives.

set(OSTREL_GOOGLETEST_FUENTES /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${OSTREL_GOOGLETEST_FUENTES}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${OSTREL_GOOGLETEST_FUENTES} (libgtest-dev)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${OSTREL_GOOGLETEST_FUENTES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

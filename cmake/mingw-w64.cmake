# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant).
# Alone, the executables link statically, so Wine runs them without looking for the compiler's
# DLLs. Loaded by a Qt kit's qt.toolchain.cmake (QT_CHAINLOAD_TOOLCHAIN_FILE), they share the gcc
# runtime DLLs that Qt's own DLLs need, which ship beside them.
# Tests and test discovery run through Wine with a prefix of their own inside the build folder.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OSTREL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSTREL_MINGW}-gcc-posix)  # GoogleTest's sources enable C too
set(CMAKE_CXX_COMPILER ${OSTREL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTREL_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OSTREL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT QT_CHAINLOAD_TOOLCHAIN_FILE)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Debian keeps the 64-bit loader out of PATH; elsewhere wine64 or wine is on it.
find_program(OSTREL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(OSTREL_WINE)
  # No display: the first start builds the prefix (no Mono, no Gecko) without any window.
  # A UTF-8 locale lets Wine give any Windows file name a Unix one, whatever the caller's.
  # The tests' QT_* settings are passed on under the names Wine lets through.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env
      --unset=DISPLAY --unset=WAYLAND_DISPLAY
      LC_ALL=C.UTF-8
      WINEPREFIX=${CMAKE_BINARY_DIR}/wine
      WINEDEBUG=-all
      "WINEDLLOVERRIDES=mscoree,mshtml="
      sh ${CMAKE_CURRENT_LIST_DIR}/wine-con-qt.sh ${OSTREL_WINE})
endif()

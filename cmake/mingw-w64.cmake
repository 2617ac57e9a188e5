# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads variant): the
# project's builds for Windows and the Qt kit of scripts/kit-qt-windows.sh are made with this
# file, which the kit also loads (QT_CHAINLOAD_TOOLCHAIN_FILE). How the project links and runs
# its own programs under Wine is cmake/wine.cmake's, so a change there leaves the kit alone.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)  # GoogleTest's and Qt's sources enable C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

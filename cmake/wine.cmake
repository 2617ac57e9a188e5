# The project's programs cross-built for Windows (cmake/mingw-w64.cmake). Alone, they link
# statically, so Wine runs them without looking for the compiler's DLLs; with a Qt kit they
# share the gcc runtime DLLs that Qt's own DLLs need, which ship beside them. Tests and test
# discovery run through Wine with a prefix of their own inside the build folder.

if(NOT QT_CHAINLOAD_TOOLCHAIN_FILE)
  add_link_options(-static)
endif()

# Debian keeps the 64-bit loader out of PATH; elsewhere wine64 or wine is on it.
find_program(OSTREL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(OSTREL_WINE)
  # Its server is the one beside it (Debian's wine64 and wineserver go together).
  get_filename_component(_carpeta_wine ${OSTREL_WINE} DIRECTORY)
  find_program(OSTREL_WINESERVER wineserver PATHS ${_carpeta_wine} NO_DEFAULT_PATH)
  find_program(OSTREL_WINESERVER wineserver REQUIRED)
  # No display: the first start builds the prefix (no Mono, no Gecko) without any window.
  # A UTF-8 locale lets Wine give any Windows file name a Unix one, whatever the caller's.
  # The tests' QT_* settings are passed on under the names Wine lets through. Wine's messages
  # are off but for a module it cannot load: without that, a program missing a DLL ends at
  # once, with status 53 and not a word.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env
      --unset=DISPLAY --unset=WAYLAND_DISPLAY
      LC_ALL=C.UTF-8
      WINEPREFIX=${CMAKE_BINARY_DIR}/wine
      WINEDEBUG=-all,err+module
      "WINEDLLOVERRIDES=mscoree,mshtml="
      sh ${CMAKE_CURRENT_LIST_DIR}/ejecuta-wine.sh ${OSTREL_WINE})
  # What a script needs to reach this build's prefix and its server (scripts/probar.sh ends
  # the server with its step), as shell assignments.
  set(_rutas "# Written by cmake/wine.cmake.\n")
  foreach(_variable OSTREL_WINE OSTREL_WINESERVER)
    string(REPLACE "'" "'\\''" _valor "${${_variable}}")
    string(APPEND _rutas "${_variable}='${_valor}'\n")
  endforeach()
  string(REPLACE "'" "'\\''" _valor "${CMAKE_BINARY_DIR}/wine")
  string(APPEND _rutas "OSTREL_WINEPREFIX='${_valor}'\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-rutas.sh CONTENT "${_rutas}" @ONLY)
endif()

# What Ostrel.exe needs beside it on Windows, gathered by `cmake --install` into one flat folder:
# the program, ostrel-lista, the login check ostrel-inicio, the licence, the windows' faces and
# their licence, Qt's three DLLs, the windows platform and style plugins, Qt's Spanish
# translation (the buttons of its boxes) and, with MinGW, the gcc runtime DLLs. Qt finds plugins
# and translations under the executable's folder when it has no qt.conf.
#
#   cmake --build <folder> --target despliegue   -> <folder>/despliegue, stripped
#   cpack -G ZIP (in <folder>)                    -> the portable zip of the same folder
#
# Works with any Qt 6 kit for Windows; where the kit has no translations (a cross-built kit), the
# host Qt's are used, or OSTREL_QTBASE_ES names the file.

find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)

install(TARGETS Ostrel ostrel-lista ostrel-inicio RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

# The windows' faces, beside Ostrel.exe where it looks for them, with their licence: the same
# files as on Linux (Debian's fonts-wine), so both draw the same measured glyphs.
set(OSTREL_FUENTES_VENTANAS)
foreach(fuente ms_sans_serif.ttf tahoma.ttf)
  string(MAKE_C_IDENTIFIER "OSTREL_FUENTE_${fuente}" variable)
  find_file(${variable} ${fuente} PATHS /usr/share/wine/fonts /usr/local/share/wine/fonts
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${fuente}, a face the windows draw with, not found (Debian: fonts-wine)")
  endif()
  list(APPEND OSTREL_FUENTES_VENTANAS ${${variable}})
endforeach()
install(FILES ${OSTREL_FUENTES_VENTANAS} DESTINATION .)
find_file(OSTREL_LICENCIA_FUENTES copyright PATHS /usr/share/doc/fonts-wine NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_file(OSTREL_LGPL LGPL-2.1 PATHS /usr/share/common-licenses NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT OSTREL_LICENCIA_FUENTES OR NOT OSTREL_LGPL)
  message(FATAL_ERROR "the faces' licence (fonts-wine's copyright, the LGPL 2.1) not found")
endif()
install(FILES ${OSTREL_LICENCIA_FUENTES} DESTINATION . RENAME FUENTES-COPYRIGHT.txt)
install(FILES ${OSTREL_LGPL} DESTINATION . RENAME FUENTES-LGPL-2.1.txt)

foreach(modulo Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${modulo}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
if(TARGET Qt6::QWindowsVistaStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
elseif(TARGET Qt6::QModernWindowsStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
endif()

set(traducciones)
if(QT6_INSTALL_PREFIX AND QT6_INSTALL_TRANSLATIONS)
  list(APPEND traducciones "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
endif()
if(QT_HOST_PATH)
  list(APPEND traducciones "${QT_HOST_PATH}/translations" "${QT_HOST_PATH}/share/qt6/translations")
endif()
find_file(OSTREL_QTBASE_ES qtbase_es.qm HINTS ${traducciones} NO_CMAKE_FIND_ROOT_PATH
          DOC "Qt's Spanish translation of its own texts, shipped in translations/")
if(NOT OSTREL_QTBASE_ES)
  message(FATAL_ERROR "qtbase_es.qm not found (looked in: ${traducciones}); install Qt's "
                      "translations or set OSTREL_QTBASE_ES to the file")
endif()
install(FILES ${OSTREL_QTBASE_ES} DESTINATION translations)

if(MINGW)
  # The kit's bin folder first (a MinGW Qt kit carries the runtime it was built with), then the
  # compiler's own folders.
  get_target_property(qt_core Qt6::Core LOCATION)
  get_filename_component(qt_bin "${qt_core}" DIRECTORY)
  get_filename_component(compilador_bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
  foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    string(MAKE_C_IDENTIFIER "OSTREL_${dll}" variable)
    find_file(${variable} ${dll} HINTS "${qt_bin}" "${compilador_bin}" NO_CMAKE_FIND_ROOT_PATH
              NO_DEFAULT_PATH)
    if(NOT ${variable})
      message(FATAL_ERROR "${dll}, which Qt's DLLs need, is neither in ${qt_bin} nor in "
                          "${compilador_bin}")
    endif()
    install(FILES ${${variable}} DESTINATION .)
  endforeach()
endif()

# `--strip` strips the programs; the DLLs copied as files are stripped here alike.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
      foreach(dll IN LISTS dlls)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\"
                        RESULT_VARIABLE estado)
        if(estado)
          message(FATAL_ERROR \"strip failed on \${dll}\")
        endif()
      endforeach()
    endif()")
endif()

set(OSTREL_DESPLIEGUE ${PROJECT_BINARY_DIR}/despliegue)
add_custom_target(despliegue
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${OSTREL_DESPLIEGUE}
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${OSTREL_DESPLIEGUE} --strip
  COMMENT "Gathering Ostrel.exe and what it needs in ${OSTREL_DESPLIEGUE}")
add_dependencies(despliegue Ostrel ostrel-lista ostrel-inicio)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Ostrel)
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_FILE_NAME Ostrel-${PROJECT_VERSION}-portable)
set(OSTREL_ZIP ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(OSTREL_ZIP_CARPETA ${CPACK_PACKAGE_FILE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The per-user installer, from the same folder: cmake --build <folder> --target instalador
find_program(OSTREL_MAKENSIS makensis)
if(OSTREL_MAKENSIS)
  set(OSTREL_INSTALADOR ${PROJECT_BINARY_DIR}/Ostrel-${PROJECT_VERSION}-instalador.exe)
  add_custom_target(instalador
    COMMAND ${CMAKE_COMMAND} -DDESPLIEGUE=${OSTREL_DESPLIEGUE}
            -DSALIDA=${PROJECT_BINARY_DIR}/ficheros-instalador.nsh
            -P ${PROJECT_SOURCE_DIR}/cmake/ficheros-nsis.cmake
    COMMAND ${OSTREL_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DVERSION=${PROJECT_VERSION}
            -DDESPLIEGUE=${OSTREL_DESPLIEGUE}
            -DFICHEROS=${PROJECT_BINARY_DIR}/ficheros-instalador.nsh
            -DICONO=${PROJECT_SOURCE_DIR}/src/icono/ostrel.ico
            -DSALIDA=${OSTREL_INSTALADOR}
            ${PROJECT_SOURCE_DIR}/dist/windows/instalador.nsi
    COMMENT "Building the per-user installer ${OSTREL_INSTALADOR}")
  add_dependencies(instalador despliegue)
endif()

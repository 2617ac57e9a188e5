# Run by `cmake --install` (and by CPack): installs the desktop entry and the login entry with
# the full paths of the installed programs, which are known only now.
#
# The login entry goes where the desktop looks for it: for an install inside the user's home
# (scripts/ostrel.sh, into ~/.local), $XDG_CONFIG_HOME/autostart (~/.config/autostart); for any
# other (/usr/local as root, the package's /usr), /etc/xdg/autostart. $OSTREL_INICIO_SESION
# names another folder. A login entry the user has turned off (Hidden=true, which is what the
# desktop's own settings write) stays off when the program is installed again.

set(bin "${CMAKE_INSTALL_PREFIX}/${OSTREL_BINDIR}")
set(OSTREL_PROGRAMA "${bin}/Ostrel")
set(OSTREL_LISTA "${bin}/ostrel-lista")
# A path that the Exec key's quoting cannot hold whole is refused rather than cut.
foreach(ruta IN ITEMS "${OSTREL_PROGRAMA}")
  if(ruta MATCHES "[\"'`$\\\\%\n]")
    message(FATAL_ERROR "No se puede instalar en \"${CMAKE_INSTALL_PREFIX}\": la entrada de "
                        "escritorio no admite las comillas, $, %, \\ ni ` en la ruta.")
  endif()
endforeach()
set(OSTREL_EXEC_PROGRAMA "${OSTREL_PROGRAMA}")
if(OSTREL_PROGRAMA MATCHES " ")
  set(OSTREL_EXEC_PROGRAMA "\"${OSTREL_PROGRAMA}\"")
endif()
# Inside the login entry's double-quoted shell command, each path in single quotes.
set(OSTREL_EXEC_LISTA "'${OSTREL_LISTA}'")
set(OSTREL_EXEC_PROGRAMA_SH "'${OSTREL_PROGRAMA}'")

if(DEFINED ENV{OSTREL_INICIO_SESION} AND NOT "$ENV{OSTREL_INICIO_SESION}" STREQUAL "")
  set(inicio "$ENV{OSTREL_INICIO_SESION}")
else()
  set(inicio "/etc/xdg/autostart")
  set(casa "$ENV{HOME}")
  if(IS_ABSOLUTE "${casa}" AND NOT casa STREQUAL "/")
    string(FIND "${CMAKE_INSTALL_PREFIX}/" "${casa}/" donde)
    if(donde EQUAL 0)
      set(configuracion "$ENV{XDG_CONFIG_HOME}")
      if(NOT IS_ABSOLUTE "${configuracion}")
        set(configuracion "${casa}/.config")
      endif()
      set(inicio "${configuracion}/autostart")
    endif()
  endif()
endif()

# One folder per destination: the install test and CPack may run at once.
string(MD5 destino "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(temporal "${OSTREL_TEMPORAL}/escritorio-${destino}")
file(MAKE_DIRECTORY "${temporal}/aplicaciones" "${temporal}/inicio")
configure_file("${OSTREL_PLANTILLAS}/ostrel.desktop.in" "${temporal}/aplicaciones/ostrel.desktop"
               @ONLY)
configure_file("${OSTREL_PLANTILLAS}/ostrel-inicio.desktop.in" "${temporal}/inicio/ostrel.desktop"
               @ONLY)
set(anterior "$ENV{DESTDIR}${inicio}/ostrel.desktop")
if(EXISTS "${anterior}")
  file(STRINGS "${anterior}" oculto REGEX "^Hidden[ ]*=[ ]*true[ ]*$")
  if(oculto)
    file(APPEND "${temporal}/inicio/ostrel.desktop" "Hidden=true\n")
  endif()
endif()

file(INSTALL "${temporal}/aplicaciones/ostrel.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${OSTREL_DATADIR}/applications")
file(INSTALL "${temporal}/inicio/ostrel.desktop" DESTINATION "${inicio}")

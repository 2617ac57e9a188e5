# Run by `cmake --install` (and by CPack): installs the desktop entry and the login entry with
# the full paths of the installed programs, which are known only now.
#
# The login entry stays inside the install, where GNUInstallDirs puts configuration: for a
# prefix inside the user's home (scripts/ostrel.sh, into ~/.local) in $XDG_CONFIG_HOME/autostart
# (~/.config/autostart), where the desktop reads the user's own; for /usr (the package) in
# /etc/xdg/autostart; for /opt/<name> in /etc/opt/<name>/xdg/autostart; for any other prefix P in
# P/etc/xdg/autostart. $OSTREL_INICIO_SESION names another folder (scripts/ostrel.sh asks for
# /etc/xdg/autostart when it installs into /usr/local as root). DESTDIR goes before each.
#
# A login entry already there keeps what the user set in it: the keys the entry does not write
# (Hidden=true, which most desktops' settings write to turn it off, GNOME's delay...) and
# X-GNOME-Autostart-enabled, GNOME's own way of turning it off. The rest is the new install's.

set(bin "${CMAKE_INSTALL_PREFIX}/${OSTREL_BINDIR}")
set(OSTREL_PROGRAMA "${bin}/Ostrel")
set(OSTREL_VIGIA "${bin}/ostrel-vigia")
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
# The login entry runs ostrel-vigia, beside the program: the same quoting.
set(OSTREL_EXEC_VIGIA "${OSTREL_VIGIA}")
if(OSTREL_VIGIA MATCHES " ")
  set(OSTREL_EXEC_VIGIA "\"${OSTREL_VIGIA}\"")
endif()

# Where the login entry goes.
if(DEFINED ENV{OSTREL_INICIO_SESION} AND NOT "$ENV{OSTREL_INICIO_SESION}" STREQUAL "")
  set(inicio "$ENV{OSTREL_INICIO_SESION}")
else()
  set(casa "$ENV{HOME}")
  string(FIND "${CMAKE_INSTALL_PREFIX}/" "${casa}/" donde)
  if(IS_ABSOLUTE "${casa}" AND NOT casa STREQUAL "/" AND donde EQUAL 0)
    set(configuracion "$ENV{XDG_CONFIG_HOME}")
    if(NOT IS_ABSOLUTE "${configuracion}")
      set(configuracion "${casa}/.config")
    endif()
    set(inicio "${configuracion}/autostart")
  else()
    # GNUInstallDirs' CMAKE_INSTALL_FULL_SYSCONFDIR, for the prefix given now.
    if(IS_ABSOLUTE "${OSTREL_SYSCONFDIR}")
      set(sysconf "${OSTREL_SYSCONFDIR}")
    elseif(CMAKE_INSTALL_PREFIX MATCHES "^/(usr/?)?$")
      set(sysconf "/${OSTREL_SYSCONFDIR}")
    elseif(CMAKE_INSTALL_PREFIX MATCHES "^/opt/(.*)")
      set(sysconf "/${OSTREL_SYSCONFDIR}${CMAKE_MATCH_0}")
    else()
      set(sysconf "${CMAKE_INSTALL_PREFIX}/${OSTREL_SYSCONFDIR}")
    endif()
    set(inicio "${sysconf}/xdg/autostart")
  endif()
endif()

# One folder per destination: the install test and CPack may run at once.
string(MD5 destino "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(temporal "${OSTREL_TEMPORAL}/escritorio-${destino}")
set(entrada "${OSTREL_ID}.desktop")
file(REMOVE_RECURSE "${temporal}")
file(MAKE_DIRECTORY "${temporal}/aplicaciones" "${temporal}/inicio")
configure_file("${OSTREL_PLANTILLAS}/programa.desktop.in" "${temporal}/aplicaciones/${entrada}"
               @ONLY)
configure_file("${OSTREL_PLANTILLAS}/inicio.desktop.in" "${temporal}/inicio/${entrada}" @ONLY)

# The lines of a file as a list, its ";" (Categories=a;b;) kept as a stand-in.
set(punto_y_coma "<punto-y-coma>")
function(ostrel_lineas fichero salida)
  file(READ "${fichero}" texto)
  string(REPLACE ";" "${punto_y_coma}" texto "${texto}")
  string(REGEX REPLACE "\n$" "" texto "${texto}")
  string(REPLACE "\n" ";" texto "${texto}")
  set(${salida} "${texto}" PARENT_SCOPE)
endfunction()
# The key of a "key=value" line of the [Desktop Entry] group, or "" for any other line.
function(ostrel_clave linea salida)
  set(clave "")
  if(linea MATCHES "^([A-Za-z0-9-]+(\\[[^]=]*\\])?)[ ]*=")
    set(clave "${CMAKE_MATCH_1}")
  endif()
  set(${salida} "${clave}" PARENT_SCOPE)
endfunction()

# An install from before the desktop name was ${OSTREL_ID} named its files ostrel.*: its login
# entry hands what the user set in it to the new one, and neither it nor its menu entry, metainfo
# and icons stay beside the new ones.
set(anterior "$ENV{DESTDIR}${inicio}/${entrada}")
set(prefijo "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(viejo "$ENV{DESTDIR}${inicio}/ostrel.desktop")
if(EXISTS "${viejo}" AND NOT EXISTS "${anterior}")
  set(anterior "${viejo}")
endif()
file(GLOB viejos "${prefijo}/${OSTREL_DATADIR}/icons/hicolor/*/apps/ostrel.png")
list(APPEND viejos "${prefijo}/${OSTREL_DATADIR}/icons/hicolor/scalable/apps/ostrel.svg"
     "${prefijo}/${OSTREL_DATADIR}/applications/ostrel.desktop"
     "${prefijo}/${OSTREL_DATADIR}/metainfo/ostrel.metainfo.xml")

# The new login entry with what the user set in the one already there.
if(EXISTS "${anterior}")
  ostrel_lineas("${anterior}" viejas)
  set(claves_viejas "")
  set(lineas_viejas "")
  set(grupo "")
  foreach(linea IN LISTS viejas)
    if(linea MATCHES "^\\[(.*)\\][ ]*$")
      set(grupo "${CMAKE_MATCH_1}")
      continue()
    endif()
    ostrel_clave("${linea}" clave)
    if(grupo STREQUAL "Desktop Entry" AND NOT clave STREQUAL "")
      list(FIND claves_viejas "${clave}" ya)
      if(ya EQUAL -1)
        list(APPEND claves_viejas "${clave}")
        list(APPEND lineas_viejas "${linea}")
      else()
        list(REMOVE_AT lineas_viejas ${ya})  # the last of a key is the one read
        list(INSERT lineas_viejas ${ya} "${linea}")
      endif()
    endif()
  endforeach()

  ostrel_lineas("${temporal}/inicio/${entrada}" nuevas)
  set(claves_nuevas "")
  set(texto "")
  foreach(linea IN LISTS nuevas)
    ostrel_clave("${linea}" clave)
    list(APPEND claves_nuevas "${clave}")
    list(FIND claves_viejas "${clave}" vieja)
    if(clave STREQUAL "X-GNOME-Autostart-enabled" AND NOT vieja EQUAL -1)
      list(GET lineas_viejas ${vieja} linea)
    endif()
    string(APPEND texto "${linea}\n")
  endforeach()
  foreach(clave linea IN ZIP_LISTS claves_viejas lineas_viejas)
    list(FIND claves_nuevas "${clave}" nueva)
    if(nueva EQUAL -1)
      string(APPEND texto "${linea}\n")
    endif()
  endforeach()
  string(REPLACE "${punto_y_coma}" ";" texto "${texto}")
  file(WRITE "${temporal}/inicio/${entrada}" "${texto}")
endif()

# Written again whatever their times say: file(INSTALL) takes a file changed in the same second
# as the new one for up to date.
file(REMOVE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${OSTREL_DATADIR}/applications/${entrada}"
     "$ENV{DESTDIR}${inicio}/${entrada}")
file(INSTALL "${temporal}/aplicaciones/${entrada}"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${OSTREL_DATADIR}/applications")
file(INSTALL "${temporal}/inicio/${entrada}" DESTINATION "${inicio}")
file(REMOVE "${viejo}" ${viejos})
file(REMOVE_RECURSE "${temporal}")

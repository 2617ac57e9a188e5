# ostrel-lista on a data file it must refuse: a file of 151 records, one this user may not
# read, a loop of links, a file in a folder this user may not enter. Each time: exit status 1,
# nothing on standard output, the reason on standard error, naming the file, and the file as it
# was.
#   cmake -DLISTA=<ostrel-lista> -P ostrel_lista_refusa.cmake
include(${CMAKE_CURRENT_LIST_DIR}/lista_aparte.cmake)
set(fallos "")

function(comprueba fichero error)
  set(existe TRUE)
  set(antes "")
  set(despues "")
  if(ARGC GREATER 2)
    set(existe FALSE)  # not to be read here either
  endif()
  if(existe)
    file(SHA256 "${fichero}" antes)
  endif()
  ejecuta_lista(estado salida errores --hoy 2026-12-22 "${fichero}")
  if(existe)
    file(SHA256 "${fichero}" despues)
  endif()
  if(NOT estado EQUAL 1 OR NOT salida STREQUAL "" OR NOT errores STREQUAL "ostrel-lista: ${fichero}: ${error}\n"
     OR NOT antes STREQUAL despues)
    set(fallos "${fallos}\n${fichero}: exit ${estado}, stdout [${salida}], stderr [${errores}]"
        PARENT_SCOPE)
  endif()
endfunction()

# 151 records of 262 bytes.
math(EXPR bytes "151 * 262")
string(REPEAT "x" ${bytes} contenido)
file(WRITE "${CARPETA}/151.DAT" "${contenido}")
file(CHMOD "${CARPETA}" "${CARPETA}/151.DAT" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
comprueba("${CARPETA}/151.DAT"
          "El fichero de datos tiene más de 150 avisos y no se ha cargado; no se escribirá sobre él.")

# One record nobody may read.
string(REPEAT "x" 262 uno)
file(WRITE "${CARPETA}/ilegible.DAT" "${uno}")
file(CHMOD "${CARPETA}/ilegible.DAT" PERMISSIONS OWNER_WRITE)
comprueba("${CARPETA}/ilegible.DAT" "File access denied.")

# Never "no existe" for a file that may well exist: the same words as the program's window.
file(CREATE_LINK "${CARPETA}/b.DAT" "${CARPETA}/a.DAT" SYMBOLIC)
file(CREATE_LINK "${CARPETA}/a.DAT" "${CARPETA}/b.DAT" SYMBOLIC)
comprueba("${CARPETA}/a.DAT" "El fichero de datos \"${CARPETA}/a.DAT\" es un bucle de enlaces simbólicos: ninguno lleva a un fichero. Error del sistema: Invalid filename." SIN_LEER)
file(MAKE_DIRECTORY "${CARPETA}/cerrada")
file(WRITE "${CARPETA}/cerrada/Ostrel.DAT" "${uno}")
file(CHMOD "${CARPETA}/cerrada" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
comprueba("${CARPETA}/cerrada/Ostrel.DAT" "El fichero de datos \"${CARPETA}/cerrada/Ostrel.DAT\" no se puede abrir: no hay permiso para entrar en la carpeta \"${CARPETA}/cerrada\", que lleva a él. Error del sistema: File access denied." SIN_LEER)

file(REMOVE_RECURSE "${CARPETA}")
if(fallos)
  message(FATAL_ERROR "${fallos}")
endif()

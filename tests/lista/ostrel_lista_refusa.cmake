# ostrel-lista on a data file it must refuse: a file of 151 records, one this user may not
# read, a loop of links, a file in a folder this user may not enter. Each time: exit status 1,
# nothing on standard output, the reason on standard error, naming the file, and the file as it
# was.
#   cmake -DLISTA=<ostrel-lista> -P ostrel_lista_refusa.cmake
# As root the listing runs as another user, who may not enter the clone's folder (a clone in a
# folder made by `mktemp -d` is root's alone): the files are made in a folder of their own in
# the system's temporary folder, which every user may enter.
execute_process(COMMAND mktemp -d /tmp/ostrel-lista-XXXXXX OUTPUT_VARIABLE CARPETA
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(fallos "")
# The program too: that user may not reach the build folder either.
file(COPY "${LISTA}" DESTINATION "${CARPETA}")
get_filename_component(nombre "${LISTA}" NAME)
set(LISTA "${CARPETA}/${nombre}")

function(comprueba fichero error)
  set(existe TRUE)
  set(antes "")
  set(despues "")
  if(ARGC GREATER 2)
    set(existe FALSE)  # not to be read here either
  endif()
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(orden "${LISTA}" --hoy 2026-12-22 "${fichero}")
  if(uid STREQUAL "0")
    # Root reads every file: the listing runs as an ordinary user, as its users do.
    set(orden setpriv --reuid=65534 --regid=65534 --clear-groups ${orden})
  endif()
  if(existe)
    file(SHA256 "${fichero}" antes)
  endif()
  execute_process(COMMAND ${orden} RESULT_VARIABLE estado OUTPUT_VARIABLE salida
                  ERROR_VARIABLE errores)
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

# The login check on data files it cannot read: each one counts as something to tell (exit 0,
# nothing written), so that Ostrel opens and says what is wrong. As root the check runs as an
# ordinary user, as its users do, on files in a temporary folder that user can reach.
#   cmake -DLISTA=<ostrel-lista> -P si_hay_avisos_ilegible.cmake
execute_process(COMMAND mktemp -d /tmp/ostrel-inicio-XXXXXX OUTPUT_VARIABLE carpeta
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE estado)
if(NOT estado EQUAL 0)
  message(FATAL_ERROR "mktemp: ${estado}")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(fallos "")

function(comprueba fichero)
  set(orden "${carpeta}/ostrel-lista" --si-hay-avisos --hoy 2026-12-22 "${fichero}")
  if(uid STREQUAL "0")
    set(orden setpriv --reuid=65534 --regid=65534 --clear-groups ${orden})
  endif()
  execute_process(COMMAND ${orden} RESULT_VARIABLE estado OUTPUT_VARIABLE salida
                  ERROR_VARIABLE errores)
  if(NOT estado EQUAL 0 OR NOT salida STREQUAL "" OR NOT errores STREQUAL "")
    set(fallos "${fallos}\n${fichero}: exit ${estado}, stdout [${salida}], stderr [${errores}]"
        PARENT_SCOPE)
  endif()
endfunction()

# The tool itself, where the ordinary user reaches it.
file(COPY_FILE "${LISTA}" "${carpeta}/ostrel-lista")
file(CHMOD "${carpeta}" "${carpeta}/ostrel-lista" PERMISSIONS OWNER_READ OWNER_WRITE
     OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# One record, far from due, that nobody may read.
string(REPEAT "x" 262 uno)
file(WRITE "${carpeta}/ilegible.DAT" "${uno}")
file(CHMOD "${carpeta}/ilegible.DAT" PERMISSIONS OWNER_WRITE)
comprueba("${carpeta}/ilegible.DAT")
# A FIFO where the data file should be: refused before it could block.
execute_process(COMMAND mkfifo -m 666 "${carpeta}/fifo.DAT")
comprueba("${carpeta}/fifo.DAT")
# More notices than the program holds.
math(EXPR bytes "151 * 262")
string(REPEAT "x" ${bytes} contenido)
file(WRITE "${carpeta}/151.DAT" "${contenido}")
file(CHMOD "${carpeta}/151.DAT" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
comprueba("${carpeta}/151.DAT")

file(REMOVE_RECURSE "${carpeta}")
if(fallos)
  message(FATAL_ERROR "the login check did not open Ostrel:${fallos}")
endif()

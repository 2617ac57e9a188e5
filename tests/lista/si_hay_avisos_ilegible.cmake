# The login check on data files it cannot read: each one counts as something to tell (exit 0,
# nothing written), so that Ostrel opens and says what is wrong. As root the check runs as an
# ordinary user, as its users do, on files in a folder that user can reach (lista_aparte.cmake).
#   cmake -DLISTA=<ostrel-lista> -P si_hay_avisos_ilegible.cmake
include(${CMAKE_CURRENT_LIST_DIR}/lista_aparte.cmake)
set(fallos "")

function(comprueba fichero)
  ejecuta_lista(estado salida errores --si-hay-avisos --hoy 2026-12-22 "${fichero}")
  if(NOT estado EQUAL 0 OR NOT salida STREQUAL "" OR NOT errores STREQUAL "")
    set(fallos "${fallos}\n${fichero}: exit ${estado}, stdout [${salida}], stderr [${errores}]"
        PARENT_SCOPE)
  endif()
endfunction()

# One record, far from due, that nobody may read.
string(REPEAT "x" 262 uno)
file(WRITE "${CARPETA}/ilegible.DAT" "${uno}")
file(CHMOD "${CARPETA}/ilegible.DAT" PERMISSIONS OWNER_WRITE)
comprueba("${CARPETA}/ilegible.DAT")
# A FIFO where the data file should be: refused before it could block.
execute_process(COMMAND mkfifo -m 666 "${CARPETA}/fifo.DAT")
comprueba("${CARPETA}/fifo.DAT")
# More notices than the program holds.
math(EXPR bytes "151 * 262")
string(REPEAT "x" ${bytes} contenido)
file(WRITE "${CARPETA}/151.DAT" "${contenido}")
file(CHMOD "${CARPETA}/151.DAT" PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
comprueba("${CARPETA}/151.DAT")

file(REMOVE_RECURSE "${CARPETA}")
if(fallos)
  message(FATAL_ERROR "the login check did not open Ostrel:${fallos}")
endif()

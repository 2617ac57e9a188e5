# For the scripts that run ostrel-lista as its users do, included by them: a folder of their own
# in the system's temporary folder, which every user may enter, holding a copy of the program
# (the clone's and the build's folders may be root's alone, as under a `mktemp -d` folder), and
# ejecuta_lista(), which runs that copy as an ordinary user when run by root, who reads every
# file.
#   in:  LISTA, the built ostrel-lista
#   out: CARPETA (the script removes it at its end), LISTA (the copy)
#   ejecuta_lista(<exit var> <stdout var> <stderr var> ARGUMENTS...)
execute_process(COMMAND mktemp -d /tmp/ostrel-lista-XXXXXX OUTPUT_VARIABLE CARPETA
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${LISTA}" "${CARPETA}/ostrel-lista")
file(CHMOD "${CARPETA}" "${CARPETA}/ostrel-lista" PERMISSIONS OWNER_READ OWNER_WRITE
     OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(LISTA "${CARPETA}/ostrel-lista")
execute_process(COMMAND id -u OUTPUT_VARIABLE uid_lista OUTPUT_STRIP_TRAILING_WHITESPACE)

function(ejecuta_lista estado salida errores)
  set(orden "${LISTA}" ${ARGN})
  if(uid_lista STREQUAL "0")
    set(orden setpriv --reuid=65534 --regid=65534 --clear-groups ${orden})
  endif()
  execute_process(COMMAND ${orden} RESULT_VARIABLE e OUTPUT_VARIABLE s ERROR_VARIABLE r)
  set(${estado} "${e}" PARENT_SCOPE)
  set(${salida} "${s}" PARENT_SCOPE)
  set(${errores} "${r}" PARENT_SCOPE)
endfunction()

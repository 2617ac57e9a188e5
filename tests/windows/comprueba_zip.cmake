# The portable zip holds the deploy folder, file for file, under one top folder.
# cmake -DZIP=<file.zip> -DDESPLIEGUE=<folder> -DCARPETA=<top folder> -P comprueba_zip.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP} OUTPUT_VARIABLE listado
                RESULT_VARIABLE estado)
if(estado)
  message(FATAL_ERROR "cannot read ${ZIP}")
endif()
string(REGEX REPLACE "\n$" "" listado "${listado}")
string(REPLACE "\n" ";" en_zip "${listado}")
list(FILTER en_zip EXCLUDE REGEX "/$")
list(SORT en_zip)
file(GLOB_RECURSE desplegados RELATIVE ${DESPLIEGUE} ${DESPLIEGUE}/*)
list(TRANSFORM desplegados PREPEND "${CARPETA}/")
list(SORT desplegados)
if(NOT en_zip STREQUAL desplegados)
  message(FATAL_ERROR "the zip holds:\n  ${en_zip}\nthe deploy folder:\n  ${desplegados}")
endif()
list(LENGTH en_zip n)
message(STATUS "${n} files, as deployed")

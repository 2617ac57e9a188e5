# One INTERFACE target carries the project's warnings; every library and executable of ours links it,
# and the configure step fails for one that does not, so a new target cannot slip out of them.
# Headers from outside (Qt, GoogleTest, Google Benchmark) come in as SYSTEM and are not judged.

add_library(ostrel_advertencias INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(ostrel_advertencias INTERFACE
    -Wall -Wextra -Wpedantic
    -Wconversion -Wsign-conversion -Wshadow
    # C++'s own; the tests' one C client (Wayland's protocol code is C) has neither
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor>)
  if(OSTREL_WERROR)
    target_compile_options(ostrel_advertencias INTERFACE -Werror)
  endif()
endif()

# Walks the folders below `carpeta` that belong to this project and stops with a message at each
# library or executable that does not link ostrel_advertencias.
function(ostrel_comprueba_advertencias carpeta)
  get_property(objetivos DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(objetivo IN LISTS objetivos)
    get_target_property(tipo ${objetivo} TYPE)
    if(tipo MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(enlaces ${objetivo} LINK_LIBRARIES)
      if(NOT "ostrel_advertencias" IN_LIST enlaces)
        message(FATAL_ERROR "${objetivo} (${carpeta}) does not link ostrel_advertencias")
      endif()
    endif()
  endforeach()
  get_property(subcarpetas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
  foreach(subcarpeta IN LISTS subcarpetas)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subcarpeta} NORMALIZE dentro)
    if(dentro)
      ostrel_comprueba_advertencias(${subcarpeta})
    endif()
  endforeach()
endfunction()

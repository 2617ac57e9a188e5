/*
 * Reads the target of the /proc/self/exe link; an error yields an empty path.
 */
#include <system_error>

#include "ruta_ejecutable.h"

namespace ostrel {

std::filesystem::path RutaEjecutable() {
  std::error_code error;
  std::filesystem::path ruta = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : ruta;
}

}  // namespace ostrel

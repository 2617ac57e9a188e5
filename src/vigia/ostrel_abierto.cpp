/*
 * Compares the executable link of each of this user's processes under /proc with the resolved
 * program path, and stops at the first match.
 */
#include "ostrel_abierto.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace ostrel {

bool OstrelAbierto(const std::filesystem::path& programa) {
  std::error_code error;
  // The kernel's exe links hold resolved paths, so a path through a symlink would never compare
  // equal unless resolved first.
  const std::filesystem::path buscado = std::filesystem::weakly_canonical(programa, error);
  if (error) return false;
  for (const auto& entrada : std::filesystem::directory_iterator("/proc", error)) {
    const std::string nombre = entrada.path().filename().string();
    if (nombre.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat datos {};
    if (::stat(entrada.path().c_str(), &datos) != 0 || datos.st_uid != ::getuid()) continue;
    std::error_code sin_acceso;
    const std::filesystem::path ejecutable =
        std::filesystem::read_symlink(entrada.path() / "exe", sin_acceso);
    if (!sin_acceso && ejecutable == buscado) return true;
  }
  return false;
}

}  // namespace ostrel

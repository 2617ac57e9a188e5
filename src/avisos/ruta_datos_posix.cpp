// Where the data file lives, the POSIX side: the freedesktop base directories, access(2), the
// folder's mode.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "errores.h"
#include "ruta_datos.h"
#include "ruta_datos_sistema.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

fs::path Variable(const char* nombre) {
  const char* valor = std::getenv(nombre);
  return valor ? fs::path(valor) : fs::path();
}

}  // namespace

fs::path CarpetaDatosUsuario() {
  // A relative XDG_DATA_HOME is to be ignored, as the freedesktop base directories say.
  const fs::path datos = Variable("XDG_DATA_HOME");
  if (datos.is_absolute()) return datos / "ostrel";
  const fs::path casa = Variable("HOME");
  if (casa.is_absolute()) return casa / ".local" / "share" / "ostrel";
  return {};
}

bool CarpetaEscribible(const fs::path& carpeta) {
  return ::eaccess(carpeta.c_str(), W_OK | X_OK) == 0;
}

namespace sistema {

const char* const PorQueNoHayCarpetaUsuario = "ni XDG_DATA_HOME ni HOME dan una ruta absoluta";

void SoloParaSuDueno(const fs::path& carpeta) {
  std::error_code ec;
  fs::permissions(carpeta, fs::perms::owner_all, ec);
}

int CodigoClasico(const std::error_code& error) { return CodigoDeErrno(error.value()); }

TObstaculo ObstaculoEnElCamino(const fs::path& ruta) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) == 0) return {};
  if (errno == ELOOP) return {TObstaculo::Bucle, {}};
  if (errno != EACCES) return {};
  fs::path camino;
  for (const fs::path& parte : fs::absolute(ruta).parent_path()) {
    camino /= parte;
    if (::access(camino.c_str(), X_OK) != 0 && errno == EACCES)
      return {TObstaculo::SinEntrada, camino};
  }
  return {};
}

}  // namespace sistema
}  // namespace ostrel

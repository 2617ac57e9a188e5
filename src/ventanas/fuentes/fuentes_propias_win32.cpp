#include <process.h>

#include <cstdlib>

#include "fuentes_propias.h"
#include "fuentes_propias_sistema.h"

namespace ostrel {

int sistema::IdProceso() { return _getpid(); }

std::filesystem::path UsaFuentesPropias(const std::vector<std::filesystem::path>& ventanas) {
  // Qt's own FreeType engine, as on Linux, rather than GDI's: GDI takes no bitmap-only TrueType
  // face (the designed one at scale 1) and rounds the vector face's advances to whole pixels,
  // wider than the windows were laid out for. Unless the user chose a platform himself.
  const char* plataforma = std::getenv("QT_QPA_PLATFORM");
  if (!ventanas.empty() && (!plataforma || !*plataforma))
    _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  return {};
}

// No fontconfig here: Qt reads the faces itself, so none is ever loaded as ours.
const std::vector<std::filesystem::path>& FuentesVentanasPropias() {
  static const std::vector<std::filesystem::path> ninguna;
  return ninguna;
}

}  // namespace ostrel

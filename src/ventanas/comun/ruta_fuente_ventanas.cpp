#include "ruta_fuente_ventanas.h"

#include <system_error>

namespace ostrel {

std::vector<std::filesystem::path> CandidatasFuenteVentanas(const std::filesystem::path& programa) {
#ifdef _WIN32
  static_cast<void>(programa);
  return {};
#else
  const std::filesystem::path carpeta = programa.parent_path();
  return {
      carpeta / NombreFicheroFuenteVentanas,
      carpeta.parent_path() / "share" / "ostrel" / NombreFicheroFuenteVentanas,
      // Debian's fonts-wine, and Wine built from its sources.
      std::filesystem::path("/usr/share/wine/fonts") / NombreFicheroFuenteVentanas,
      std::filesystem::path("/usr/local/share/wine/fonts") / NombreFicheroFuenteVentanas,
  };
#endif
}

std::filesystem::path RutaFuenteVentanas(const std::filesystem::path& programa) {
  for (const std::filesystem::path& candidata : CandidatasFuenteVentanas(programa)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidata, error)) return candidata;
  }
  return {};
}

}  // namespace ostrel

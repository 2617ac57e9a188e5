/*
 * Turns the program's own path into the paths of the font files found on disk: each name gets a
 * list of candidate places, and the first regular file among them wins.
 */
#include "ruta_fuente_ventanas.h"

#include <system_error>

namespace ostrel {

std::vector<std::filesystem::path> CandidatasFuenteVentanas(const std::filesystem::path& programa,
                                                            const char* nombre) {
  const std::filesystem::path carpeta = programa.parent_path();
#ifdef _WIN32
  return {carpeta / nombre};
#else
  // Order is preference: for /opt/x/bin/Ostrel, /opt/x/bin comes first, then /opt/x/share/ostrel,
  // so a copy shipped with the program wins over Wine's.
  return {
      carpeta / nombre,
      carpeta.parent_path() / "share" / "ostrel" / nombre,
      // Debian's fonts-wine, and Wine built from its sources.
      std::filesystem::path("/usr/share/wine/fonts") / nombre,
      std::filesystem::path("/usr/local/share/wine/fonts") / nombre,
  };
#endif
}

std::filesystem::path RutaFuenteVentanas(const std::filesystem::path& programa,
                                         const char* nombre) {
  for (const std::filesystem::path& candidata : CandidatasFuenteVentanas(programa, nombre)) {
    std::error_code error;
    // With the error code, a folder that cannot be read counts as not found instead of throwing.
    if (std::filesystem::is_regular_file(candidata, error)) return candidata;
  }
  return {};
}

std::vector<std::filesystem::path> RutasFuentesVentanas(const std::filesystem::path& programa) {
  std::vector<std::filesystem::path> rutas;
  for (const char* nombre : NombresFicherosFuentesVentanas) {
    std::filesystem::path ruta = RutaFuenteVentanas(programa, nombre);
    // A missing font is skipped, so the result can be shorter than the name list, or empty.
    if (!ruta.empty()) rutas.push_back(std::move(ruta));
  }
  return rutas;
}

}  // namespace ostrel

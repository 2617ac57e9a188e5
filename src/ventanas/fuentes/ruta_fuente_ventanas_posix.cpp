/*
 * Lists the paths where a face file may lie, without checking that they exist.
 */
#include "ruta_fuente_ventanas.h"

namespace ostrel {

std::vector<std::filesystem::path> CandidatasFuenteVentanas(const std::filesystem::path& programa,
                                                            const char* nombre) {
  // For /opt/x/bin/Ostrel this is /opt/x/bin, and its parent leads to /opt/x/share/ostrel.
  const std::filesystem::path carpeta = programa.parent_path();
  return {
      carpeta / nombre,
      carpeta.parent_path() / "share" / "ostrel" / nombre,
      // Debian's fonts-wine, and Wine built from its sources.
      std::filesystem::path("/usr/share/wine/fonts") / nombre,
      std::filesystem::path("/usr/local/share/wine/fonts") / nombre,
  };
}

}  // namespace ostrel

/*
 * Picks, for each of the windows' face files, the first candidate that exists; the order given by
 * CandidatasFuenteVentanas therefore decides which copy wins.
 */
#include "ruta_fuente_ventanas.h"

#include <system_error>

namespace ostrel {

std::filesystem::path RutaFuenteVentanas(const std::filesystem::path& programa,
                                         const char* nombre) {
  for (const std::filesystem::path& candidata : CandidatasFuenteVentanas(programa, nombre)) {
    // With an error code, a missing or unreachable candidate is skipped instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidata, error)) return candidata;
  }
  return {};
}

std::vector<std::filesystem::path> RutasFuentesVentanas(const std::filesystem::path& programa) {
  std::vector<std::filesystem::path> rutas;
  for (const char* nombre : NombresFicherosFuentesVentanas) {
    std::filesystem::path ruta = RutaFuenteVentanas(programa, nombre);
    if (!ruta.empty()) rutas.push_back(std::move(ruta));
  }
  return rutas;
}

}  // namespace ostrel

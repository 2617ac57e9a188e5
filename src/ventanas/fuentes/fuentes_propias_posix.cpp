#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>

#include "fuentes_propias.h"
#include "fuentes_propias_sistema.h"

namespace ostrel {
namespace {
std::vector<std::filesystem::path> FuentesCargadas;
}  // namespace

int sistema::IdProceso() { return getpid(); }

std::filesystem::path UsaFuentesPropias(const std::vector<std::filesystem::path>& ventanas) {
  const char* elegida = std::getenv("FONTCONFIG_FILE");
  if (elegida && *elegida) return {};
  if (ventanas.empty()) return {};
  const TFicherosFuentes ficheros = BuscaRespaldo(ventanas);
  if (ficheros.Respaldo.empty()) return {};
  const std::filesystem::path cache = CarpetaCachePropia();
  if (cache.empty()) return {};
  const std::filesystem::path configuracion =
      EscribeConfiguracionFuentes(ficheros, cache / "fontconfig");
  if (configuracion.empty()) return {};
  // Loaded here and made current, rather than named in FONTCONFIG_FILE: fontconfig's own
  // start-up would still read every template of the system's configuration, and the
  // environment of whatever this program starts stays the user's.
  FcConfig* configuracionFc = FcConfigCreate();
  const auto nombre = reinterpret_cast<const FcChar8*>(configuracion.c_str());
  const bool cargada = configuracionFc && FcConfigParseAndLoad(configuracionFc, nombre, FcTrue) &&
                       FcConfigSetCurrent(configuracionFc);
  if (configuracionFc) FcConfigDestroy(configuracionFc);  // the current one keeps its own hold
  if (!cargada) return {};
  FuentesCargadas = ventanas;
  return configuracion;
}

const std::vector<std::filesystem::path>& FuentesVentanasPropias() { return FuentesCargadas; }

}  // namespace ostrel

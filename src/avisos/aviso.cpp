/*
 * Reads and writes a notice's length-prefixed text, holding both directions to 100 bytes. The view
 * returned points into the notice itself, so it must not outlive it.
 */
#include "aviso.h"

#include <algorithm>
#include <cstring>

namespace ostrel {

std::string_view TextoAviso(const TAviso& aviso) {
  const std::size_t longitud = std::min<std::size_t>(aviso.Texto[0], LongitudMaximaTexto);
  return {reinterpret_cast<const char*>(aviso.Texto + 1), longitud};
}

void PonTextoAviso(TAviso& aviso, std::string_view cp1252) {
  const std::size_t longitud = std::min(cp1252.size(), LongitudMaximaTexto);
  aviso.Texto[0] = static_cast<std::uint8_t>(longitud);
  std::memcpy(aviso.Texto + 1, cp1252.data(), longitud);
}

}  // namespace ostrel

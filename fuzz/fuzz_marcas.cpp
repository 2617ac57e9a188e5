// Any bytes at all as the done marks file: no crash, never more marks than a list can hold,
// and what is read writes back as a file that reads the same.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "avisos/marcas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
  const auto marcas = ostrel::LeeMarcasTexto(bytes);
  if (marcas.size() > ostrel::MaxMarcas) std::abort();
  for (const auto& marca : marcas)
    if (!marca.Ocurrencia.ok() || !marca.Dia.ok()) std::abort();
  if (ostrel::LeeMarcasTexto(ostrel::TextoMarcas(marcas)) != marcas) std::abort();
  return 0;
}

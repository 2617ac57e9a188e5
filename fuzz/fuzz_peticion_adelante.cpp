// Any bytes at all as what a later launch says on the one-window socket: no crash, and a
// request read brings either no token or a valid one, which says itself back as one request.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "avisos/peticion_adelante.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
  const auto testigo = ostrel::LeePeticionAdelante(bytes);
  if (!testigo) return 0;
  if (bytes.size() > ostrel::LargoMaximoPeticion || !bytes.ends_with('\n')) std::abort();
  if (testigo->empty()) return 0;
  if (!ostrel::TestigoValido(*testigo)) std::abort();
  // A token kept is the request's whole rest: what it says back is exactly these bytes.
  if (ostrel::PeticionAdelante(*testigo) != bytes) std::abort();
  if (ostrel::LeePeticionAdelante(ostrel::PeticionAdelante(*testigo)) != testigo) std::abort();
  return 0;
}

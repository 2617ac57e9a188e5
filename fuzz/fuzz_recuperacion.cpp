// Any bytes at all as a recovery file: no crash, no hang, nothing read past what it holds, and
// what is taken as a recovery packs back into exactly those bytes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "avisos/recuperacion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string bytes(reinterpret_cast<const char*>(datos), tamano);
  const auto recuperacion = ostrel::DesempaquetaRecuperacion(bytes);
  if (!recuperacion) return 0;
  if (tamano > ostrel::MaximoRecuperacion() || recuperacion->Avisos.size() > ostrel::MaxAvisos ||
      ostrel::EmpaquetaRecuperacion(*recuperacion) != bytes)
    std::abort();
  return 0;
}

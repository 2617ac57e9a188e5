// Any bytes at all as a safety copy: no crash, no hang; what is proven packs back to the very
// same bytes and holds a list the program could write; an earlier version's copy gives whole
// records only; a proven copy is applied only over what its save could have left.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "avisos/aviso.h"
#include "avisos/copia_seguridad.h"

namespace {

void Comprueba(bool condicion) {
  if (!condicion) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  using namespace ostrel;
  const std::string bytes(reinterpret_cast<const char*>(datos), tamano);
  if (const auto copia = DesempaquetaCopia(bytes)) {
    Comprueba(EmpaquetaCopia(*copia) == bytes);
    Comprueba(copia->Nuevo.size() % TamanoAviso == 0 &&
              copia->Nuevo.size() <= MaxAvisos * TamanoAviso);
    Comprueba(!ListaDeCopiaAnterior(bytes));
    Comprueba(EsEstadoDeLaCopia(copia->Nuevo, *copia) && EsEstadoDeLaCopia(copia->Viejo, *copia));
  }
  if (const auto lista = ListaDeCopiaAnterior(bytes))
    Comprueba(lista->size() % TamanoAviso == 0 && lista->size() <= MaxAvisos * TamanoAviso);
  // The bytes as a file state, split into the two sides of a copy: never out of bounds.
  const std::size_t mitad = tamano / 2;
  const TCopiaSeguridad partes{bytes.substr(0, mitad), bytes.substr(mitad), {}};
  Comprueba(EsEstadoDeLaCopia(partes.Nuevo, partes));
  EsEstadoDeLaCopia(bytes, partes);
  return 0;
}

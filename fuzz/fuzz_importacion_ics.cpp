// Any bytes at all as a calendar to import: no crash; every notice it gives is one the list can
// hold, and exported and imported again it comes back byte for byte.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "avisos/aviso_nuevo.h"
#include "avisos/errores.h"
#include "avisos/obj_avisos.h"
#include "calendario_ics.h"
#include "importacion_ics.h"
#include "lectura_ics.h"

namespace {

std::vector<ostrel::TAviso> Importa(std::string_view texto, ostrel::TImportacionIcs* todo) {
  std::vector<ostrel::TElementoIcs> elementos;
  try {
    elementos = ostrel::LeeCalendarioIcs(texto);
  } catch (const ostrel::TError&) {
    return {};
  }
  ostrel::TImportacionIcs importacion = ostrel::DecideImportacion(elementos, ostrel::MaxAvisos);
  if (importacion.Avisos.size() + importacion.Rechazos.size() != elementos.size()) std::abort();
  if (todo) *todo = importacion;
  return importacion.Avisos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
  const std::vector<ostrel::TAviso> avisos = Importa(texto, nullptr);
  if (avisos.empty()) return 0;
  ostrel::TObjAvisos lista;
  lista.Inicializa(ostrel::MaxAvisos);
  for (const ostrel::TAviso& aviso : avisos) {
    ostrel::CompruebaFechaLegible(aviso);  // throws, and so fails, on a date the list cannot read
    if (aviso.Texto[0] > ostrel::LongitudMaximaTexto) std::abort();
    lista.Anade(aviso);
  }
  const ostrel::TCalendarioIcs calendario = ostrel::CalendarioIcs(lista, "20270101T000000Z");
  const std::vector<ostrel::TAviso> otra = Importa(calendario.Texto, nullptr);
  if (otra.size() != avisos.size()) std::abort();
  for (std::size_t i = 0; i < avisos.size(); ++i)
    if (std::memcmp(&otra[i], &avisos[i], sizeof(ostrel::TAviso)) != 0) std::abort();
  return 0;
}

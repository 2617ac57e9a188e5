#include "hay_avisos.h"

#include <exception>

#include "lista_avisos.h"
#include "ruta_datos.h"

namespace ostrel {

bool HayQueAvisar(const std::filesystem::path& datos, TFecha hoy) {
  // No notice could ever be kept there: Ostrel opens and says why.
  if (CarpetaDatosImposible(datos)) return true;
  try {
    TListaAvisos lista([hoy] { return hoy; });
    const TApertura apertura = lista.Abre(datos, TModoLectura::SoloLectura);
    return !apertura.Cargada || apertura.FechaIlegible || apertura.EnLimite > 0 ||
           apertura.Perdidos.Hay();
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace ostrel

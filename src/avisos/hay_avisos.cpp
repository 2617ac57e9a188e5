#include "hay_avisos.h"

#include <exception>

#include "lista_avisos.h"

namespace ostrel {

bool HayQueAvisar(const std::filesystem::path& datos, TFecha hoy) {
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

#include "hay_avisos.h"

#include <exception>

#include "lista_avisos.h"

namespace ostrel {

bool HayAvisosEnLimite(const std::filesystem::path& datos, TFecha hoy) {
  try {
    TListaAvisos lista([hoy] { return hoy; });
    const TApertura apertura = lista.Abre(datos, TModoLectura::SoloLectura);
    return !apertura.Cargada || apertura.FechaIlegible || apertura.EnLimite > 0;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace ostrel

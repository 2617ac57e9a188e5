#include "hay_avisos.h"

#include <exception>

#include "anade_fila.h"
#include "obj_avisos.h"
#include "rejilla.h"

namespace ostrel {

bool HayAvisosEnLimite(const std::filesystem::path& datos, TFecha hoy) {
  try {
    TObjAvisos avisos;
    avisos.Inicializa(MaxAvisos);
    avisos.Carga(datos, TModoLectura::SoloLectura);
    TRejilla rejilla;
    if (!ConstruyeFilas(avisos, rejilla, hoy).empty()) return true;
    return CuentaEnLimite(rejilla) > 0;
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace ostrel

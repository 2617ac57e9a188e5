#include "caja_error.h"

#include "avisos/errores.h"
#include "caja_ok.h"

namespace ostrel {

void MuestraCajaError(std::string_view mensaje) {
  // Owned by the window the error came from (VentanaDeLaCaja), even when it is not active.
  MuestraCajaOk(QMessageBox::Critical, TextoCajaError(mensaje), nullptr);
}

}  // namespace ostrel

/*
 * Passes an error text, as TextoCajaError words it, to a critical one-button box.
 */
#include "caja_error.h"

#include <QApplication>

#include "avisos/errores.h"
#include "caja_ok.h"

namespace ostrel {

void MuestraCajaError(std::string_view mensaje) {
  MuestraCajaOk(QMessageBox::Critical, TextoCajaError(mensaje), QApplication::activeWindow());
}

}  // namespace ostrel

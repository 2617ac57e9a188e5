/*
 * Describes a single-button box for MuestraCaja; PorDefecto and Escape keep their 0, which is that
 * button's index.
 */
#include "caja_ok.h"

#include "caja_mensaje.h"

namespace ostrel {

void MuestraCajaOk(QMessageBox::Icon icono, std::string_view texto, QWidget* propietario) {
  TCaja caja;
  caja.Icono = icono;
  caja.Texto = texto;
  caja.Botones = {TBotonCaja::Propio("OK", QMessageBox::AcceptRole)};
  caja.Propietario = propietario;
  MuestraCaja(caja);
}

}  // namespace ostrel

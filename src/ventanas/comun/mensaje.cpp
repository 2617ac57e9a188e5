#include "mensaje.h"

#include "avisos/textos.h"
#include "caja_ok.h"

namespace ostrel {

void Mensaje(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
             std::string_view t5) {
  // Owned by the window the user is in (VentanaDeLaCaja).
  MuestraCajaOk(QMessageBox::NoIcon, UneMensaje(t1, t2, t3, t4, t5), nullptr);
}

}  // namespace ostrel

#include "caja_ok.h"

#include <QPushButton>

#include "avisos/textos.h"
#include "colocacion.h"
#include "qtexto.h"

namespace ostrel {

void MuestraCajaOk(QMessageBox::Icon icono, std::string_view texto, QWidget* propietario) {
  QMessageBox caja(icono, QTexto(TituloAplicacion), QTextoMensaje(texto), QMessageBox::NoButton,
                   propietario);
  QPushButton* ok = caja.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  caja.setDefaultButton(ok);
  caja.setEscapeButton(ok);
  caja.setTextFormat(Qt::PlainText);
  ColocaAlMostrar(caja, CentradoEnPantalla());
  caja.exec();
}

}  // namespace ostrel

#include "caja_error.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "avisos/errores.h"
#include "avisos/textos.h"
#include "qtexto.h"

namespace ostrel {

void MuestraCajaError(std::string_view mensaje) {
  QMessageBox caja(QMessageBox::Critical, QTexto(TituloAplicacion),
                   QTextoMensaje(TextoCajaError(mensaje)), QMessageBox::NoButton,
                   QApplication::activeWindow());
  QPushButton* ok = caja.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  caja.setDefaultButton(ok);
  caja.setEscapeButton(ok);
  caja.setTextFormat(Qt::PlainText);
  caja.exec();
}

}  // namespace ostrel

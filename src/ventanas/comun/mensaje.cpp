#include "mensaje.h"

#include <QMessageBox>
#include <QPushButton>

#include "avisos/textos.h"
#include "qtexto.h"

namespace ostrel {

void Mensaje(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
             std::string_view t5) {
  QMessageBox caja(QMessageBox::NoIcon, QTexto(TituloAplicacion),
                   QTextoMensaje(UneMensaje(t1, t2, t3, t4, t5)), QMessageBox::NoButton);
  // Without an owner the box opens centred on the screen, not over the window.
  QPushButton* ok = caja.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  caja.setDefaultButton(ok);
  caja.setEscapeButton(ok);
  caja.setTextFormat(Qt::PlainText);
  caja.exec();
}

}  // namespace ostrel

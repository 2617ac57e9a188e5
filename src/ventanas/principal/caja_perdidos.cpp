#include "caja_perdidos.h"

#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "avisos/textos.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/comun/qtexto.h"

namespace ostrel {

std::size_t LineasQueCaben(const QWidget& ventana) {
  const QScreen* pantalla = ventana.screen();
  const int alto = pantalla ? pantalla->availableGeometry().height() : 480;
  const int linea = std::max(1, QFontMetrics(ventana.font()).lineSpacing());
  // Kept free: the title bar, the first line and the last, the gaps and the button.
  const int lineas = alto / linea - 10;
  return static_cast<std::size_t>(std::clamp(lineas, 5, 40));
}

void MuestraPerdidos(QWidget& ventana, const TPerdidos& perdidos) {
  if (!perdidos.Hay()) return;
  // As a plain message box, but the list can be selected and copied somewhere to keep.
  TCaja caja;
  caja.Texto = TextoAvisosPerdidos(perdidos, LineasQueCaben(ventana));
  caja.Botones = {TBotonCaja::Propio("OK", QMessageBox::AcceptRole)};
  caja.Seleccionable = true;
  caja.Propietario = &ventana;
  MuestraCaja(caja);
}

void AnadePerdidos(TAvisoEscritorio& aviso, const TPerdidos& perdidos) {
  if (!perdidos.Hay()) return;
  // A notification is read at a glance: fewer lines than the box.
  constexpr std::size_t LineasAviso = 10;
  QStringList lineas =
      QTexto(TextoAvisosPerdidos(perdidos, LineasAviso)).split(QChar(SaltoMensaje));
  if (aviso.Resumen.isEmpty()) aviso.Resumen = lineas.takeFirst();
  aviso.Lineas << lineas;
}

}  // namespace ostrel

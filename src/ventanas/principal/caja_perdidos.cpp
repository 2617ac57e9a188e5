#include "caja_perdidos.h"

#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ventanas/comun/mensaje.h"

namespace ostrel {

std::size_t LineasQueCaben(const QWidget& ventana) {
  const QScreen* pantalla = ventana.screen();
  const int alto = pantalla ? pantalla->availableGeometry().height() : 480;
  const int linea = std::max(1, QFontMetrics(ventana.font()).lineSpacing());
  // Kept free: the title bar, the first line and the last, the gaps and the button.
  const int lineas = alto / linea - 10;
  return static_cast<std::size_t>(std::clamp(lineas, 5, 40));
}

void MuestraPerdidos(const QWidget& ventana, const TPerdidos& perdidos) {
  if (!perdidos.Hay()) return;
  Mensaje(TextoAvisosPerdidos(perdidos, LineasQueCaben(ventana)));
}

}  // namespace ostrel

#include "estilo_barra.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

namespace ostrel {

void TEstiloBarra::drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion,
                                      QPainter* pintor, const QWidget* widget) const {
  const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(opcion);
  if (control != CC_ScrollBar || !barra || barra->orientation != Qt::Vertical ||
      opcion->rect.height() <= AltoBanda || !pintor->device()) {
    QProxyStyle::drawComplexControl(control, opcion, pintor, widget);
    return;
  }
  // Each band is drawn whole into an image of its own, which no drawing can overflow whatever
  // clip the style sets, and then copied in place.
  const QRect area = opcion->rect;
  const qreal escala = pintor->device()->devicePixelRatioF();
  for (int arriba = area.top(); arriba <= area.bottom(); arriba += AltoBanda) {
    const int alto = std::min(AltoBanda, area.bottom() + 1 - arriba);
    QImage banda(QSize(area.width(), alto) * escala, QImage::Format_ARGB32_Premultiplied);
    banda.setDevicePixelRatio(escala);
    banda.fill(Qt::transparent);
    {
      QPainter pintorBanda(&banda);
      pintorBanda.translate(-area.left(), -arriba);
      QProxyStyle::drawComplexControl(control, opcion, &pintorBanda, widget);
    }
    pintor->drawImage(QPoint(area.left(), arriba), banda);
  }
}

}  // namespace ostrel

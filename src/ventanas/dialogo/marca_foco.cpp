/*
 * Draws a one-pixel dotted frame just inside a rectangle, leaving the painter's state as it was.
 */
#include "marca_foco.h"

#include <QPainter>
#include <QPen>

namespace ostrel {

void PintaMarcaFoco(QPainter& pintor, const QRect& zona, const QColor& color) {
  pintor.save();
  pintor.setPen(QPen(color, 1, Qt::DotLine));
  pintor.setBrush(Qt::NoBrush);
  pintor.drawRect(zona.adjusted(0, 0, -1, -1));
  pintor.restore();
}

}  // namespace ostrel

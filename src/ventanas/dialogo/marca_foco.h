#pragma once
// The mark of the keyboard focus inside a control: a dotted frame in the colour of the text it
// surrounds, so that it shows on a highlighted cell too (the style's own frame is drawn in the
// highlight colour there, and vanishes).

#include <QColor>
#include <QRect>

class QPainter;

namespace ostrel {

void PintaMarcaFoco(QPainter& pintor, const QRect& zona, const QColor& color);

}  // namespace ostrel

#pragma once
// The designed face ("MS Sans Serif" at 11 pixels, unsmoothed) as the cases measure a caption
// against it.

#include <QImage>
#include <QString>

namespace ostrel::x11 {

// `texto` drawn in black on white in the designed face, its baseline `base` pixels down a
// canvas of `tamano`, 10 pixels in.
QImage TextoDisenado(const QString& texto, QSize tamano, int base);

}  // namespace ostrel::x11

#pragma once
// The designed face ("MS Sans Serif" at 11 pixels, unsmoothed) as the cases measure a caption
// against it, and the ink of a text on the screen.

#include <QImage>
#include <QRect>
#include <QString>

namespace ostrel::x11 {

// `texto` drawn in black on white in the designed face, its baseline `base` pixels down a
// canvas of `tamano`, 10 pixels in.
QImage TextoDisenado(const QString& texto, QSize tamano, int base);

// A dark pixel: the text's ink on a light background.
bool EsTinta(QRgb pixel);

struct TTinta {
  int Alto = 0;
  int Ancho = 0;
  double Huecos = 0;  // the share of the columns across the text with no ink
};

// The ink's bounds within `zona` of `imagen`.
TTinta MideTinta(const QImage& imagen, QRect zona);

// The text in the designed face at 100 %.
TTinta TintaDisenada(const QString& texto);

}  // namespace ostrel::x11

/*
 * Draws a text in the face of a font file and measures the dark pixels of an image. TintaDisenada
 * passes its drawn canvas through MideTinta, which takes any other image too, so the figures of
 * both compare directly.
 */
#include "texto_disenado.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace ostrel::x11 {

QImage TextoDisenado(const QString& texto, QSize tamano, int base) {
  // Loaded once per process; a failed load leaves an empty name that is kept too, so later calls
  // also throw.
  static const QString familia = [] {
    const int id = QFontDatabase::addApplicationFont(OSTREL_FUENTE_DISENADA);
    const QStringList familias = QFontDatabase::applicationFontFamilies(id);
    return familias.isEmpty() ? QString() : familias.first();
  }();
  if (familia.isEmpty()) throw std::runtime_error("cannot load " OSTREL_FUENTE_DISENADA);
  QFont fuente(familia);
  fuente.setPixelSize(11);
  fuente.setStyleStrategy(QFont::NoAntialias);
  QImage lienzo(tamano, QImage::Format_RGB32);
  lienzo.fill(Qt::white);
  QPainter pintor(&lienzo);
  pintor.setFont(fuente);
  pintor.setPen(Qt::black);
  pintor.drawText(10, base, texto);
  pintor.end();
  return lienzo;
}

// qGray weighs the channels: pure red (87) and pure blue (39) count as ink, pure green (127) does
// not.
bool EsTinta(QRgb pixel) { return qGray(pixel) < 100; }

TTinta MideTinta(const QImage& imagen, QRect zona) {
  // Clipping keeps pixel() and columnas in range; the bounds start inverted, so abajo stays -1
  // without ink.
  zona &= imagen.rect();
  int arriba = zona.bottom() + 1, abajo = -1, izquierda = zona.right() + 1, derecha = -1;
  std::vector<bool> columnas(static_cast<std::size_t>(imagen.width()), false);
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    for (int x = zona.left(); x <= zona.right(); ++x)
      if (EsTinta(imagen.pixel(x, y))) {
        arriba = std::min(arriba, y), abajo = std::max(abajo, y);
        izquierda = std::min(izquierda, x), derecha = std::max(derecha, x);
        columnas[static_cast<std::size_t>(x)] = true;
      }
  if (abajo < 0) return {};
  int vacias = 0;
  // Ink in columns 10, 11 and 14 gives a width of 5, 2 empty columns and Huecos 0.4.
  for (int x = izquierda; x <= derecha; ++x)
    vacias += columnas[static_cast<std::size_t>(x)] ? 0 : 1;
  return {abajo - arriba + 1, derecha - izquierda + 1,
          static_cast<double>(vacias) / (derecha - izquierda + 1)};
}

TTinta TintaDisenada(const QString& texto) {
  const QImage lienzo = TextoDisenado(texto, QSize(400, 30), 20);
  return MideTinta(lienzo, lienzo.rect());
}

}  // namespace ostrel::x11

/*
 * Draws a text in the designed face for its ink to be measured, loading the font file once and
 * keeping its family name for later calls.
 */
#include "texto_disenado.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QStringList>
#include <stdexcept>

namespace ostrel::x11 {

QImage TextoDisenado(const QString& texto, QSize tamano, int base) {
  static const QString familia = [] {
    const int id = QFontDatabase::addApplicationFont(OSTREL_FUENTE_DISENADA);
    const QStringList familias = QFontDatabase::applicationFontFamilies(id);
    return familias.isEmpty() ? QString() : familias.first();
  }();
  // A font file that can't be loaded yields no families.
  if (familia.isEmpty()) throw std::runtime_error("cannot load " OSTREL_FUENTE_DISENADA);
  QFont fuente(familia);
  fuente.setPixelSize(11);
  // Without smoothing there are no grey edges to blur where the ink begins and ends.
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

}  // namespace ostrel::x11

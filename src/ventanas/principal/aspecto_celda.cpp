#include "aspecto_celda.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace ostrel {

QColor ColorDeMarca(TMarca marca) {
  return QColor(static_cast<int>(marca & 0xFF), static_cast<int>((marca >> 8) & 0xFF),
                static_cast<int>((marca >> 16) & 0xFF));
}

TAspectoCelda AspectoCelda(TMarca marca, bool fija, bool actual, const QPalette& paleta) {
  TAspectoCelda aspecto;
  // What the grid's own painting leaves before the marks are applied.
  aspecto.Fondo = paleta.color(QPalette::Active, fija ? QPalette::Button : QPalette::Base);
  aspecto.Texto = ColorDeMarca(marca);
  if (marca != MarcaNinguna) {
    if (marca == MarcaCaducado) {
      aspecto.Fondo = QColor(0x80, 0x80, 0x80);
    } else {
      aspecto.Negrita = marca == MarcaEnLimite;
      aspecto.Fondo = Qt::white;
    }
  }
  if (fija) aspecto.Fondo = QColor(0xC0, 0xC0, 0xC0);
  if (actual) {
    aspecto.Texto = paleta.color(QPalette::Active, QPalette::HighlightedText);
    aspecto.Fondo = paleta.color(QPalette::Active, QPalette::Highlight);
  }
  return aspecto;
}

void PintaCelda(QPainter& pintor, const QRect& celda, const QString& texto,
                const TAspectoCelda& aspecto, const QFont& fuente) {
  pintor.save();
  pintor.fillRect(celda, aspecto.Fondo);
  pintor.setClipRect(celda);
  QFont letra = fuente;
  letra.setBold(aspecto.Negrita);
  pintor.setFont(letra);
  pintor.setPen(aspecto.Texto);
  const QPoint origen(celda.left() + 3, celda.top() + 2 + QFontMetrics(letra).ascent());
  pintor.drawText(origen, texto);
  // A face without a bold of its own is drawn regular whatever is asked (a bitmap face always,
  // a vector face where Qt draws large glyphs as outlines): bold comes from writing it again
  // one device pixel to the right, as Windows does with such faces.
  if (aspecto.Negrita && SinNegritaPropia(letra))
    pintor.drawText(QPointF(origen) + QPointF(1.0 / pintor.device()->devicePixelRatioF(), 0),
                    texto);
  pintor.restore();
}

bool SinNegritaPropia(const QFont& letra) {
  const QFontInfo usada(letra);
  return QFontDatabase::weight(usada.family(), usada.styleName()) < QFont::DemiBold;
}

void PintaBordeFijo(QPainter& pintor, const QRect& celda, const QPalette& paleta) {
  pintor.save();
  pintor.setPen(paleta.color(QPalette::Active, QPalette::Light));
  pintor.drawLine(celda.topLeft(), celda.topRight());
  pintor.drawLine(celda.topLeft(), celda.bottomLeft());
  pintor.setPen(paleta.color(QPalette::Active, QPalette::Dark));
  pintor.drawLine(celda.bottomLeft(), celda.bottomRight());
  pintor.drawLine(celda.topRight(), celda.bottomRight());
  pintor.restore();
}

QString EstadoAccesible(TMarca marca) {
  if (marca == MarcaCaducado) return QStringLiteral("caducado");
  if (marca == MarcaEnLimite) return QStringLiteral("en el límite");
  return {};
}

}  // namespace ostrel

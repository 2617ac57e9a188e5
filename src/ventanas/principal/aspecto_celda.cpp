#include "aspecto_celda.h"

#include <QBrush>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <QtMath>

namespace ostrel {

QColor ColorDe(TColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QVariant PapelDeEstado(TEstadoFila estado, int papel) {
  const TRasgosEstado& rasgos = Rasgos(estado);
  switch (papel) {
    case Qt::ForegroundRole:
      return QBrush(ColorDe(rasgos.Aspecto.Texto));
    case Qt::BackgroundRole:
      return rasgos.Aspecto.ConFondo ? QVariant(QBrush(ColorDe(rasgos.Aspecto.Fondo))) : QVariant();
    case Qt::FontRole: {
      QFont letra;
      letra.setBold(rasgos.Aspecto.Negrita);
      letra.setItalic(rasgos.Aspecto.Cursiva);
      return letra;
    }
    case Qt::AccessibleDescriptionRole:
      return QString::fromUtf8(rasgos.Accesible.data(),
                               static_cast<qsizetype>(rasgos.Accesible.size()));
    default:
      return {};
  }
}

TAspectoCelda AspectoCelda(const std::function<QVariant(int papel)>& dato, bool fija, bool actual,
                           const QPalette& paleta) {
  TAspectoCelda aspecto;
  const QVariant texto = dato(Qt::ForegroundRole);
  const QVariant fondo = dato(Qt::BackgroundRole);
  const QVariant letra = dato(Qt::FontRole);
  aspecto.Texto = texto.isValid() ? texto.value<QBrush>().color()
                                  : paleta.color(QPalette::Active, QPalette::Text);
  // Without one of its own, what the grid's own painting leaves.
  aspecto.Fondo = fondo.isValid()
                      ? fondo.value<QBrush>().color()
                      : paleta.color(QPalette::Active, fija ? QPalette::Button : QPalette::Base);
  aspecto.Negrita = letra.isValid() && letra.value<QFont>().bold();
  aspecto.Cursiva = letra.isValid() && letra.value<QFont>().italic();
  if (fija) aspecto.Fondo = QColor(0xC0, 0xC0, 0xC0);
  if (actual) {
    aspecto.Texto = paleta.color(QPalette::Active, QPalette::HighlightedText);
    aspecto.Fondo = paleta.color(QPalette::Active, QPalette::Highlight);
  }
  return aspecto;
}

namespace {

// The one-pixel line the grid keeps right of and below every cell.
constexpr int Linea = 1;

int Grosor(const QPainter& pintor) { return qMax(1, qFloor(pintor.device()->devicePixelRatioF())); }

// The cell on whole device pixels: from where its first design pixel falls to where the line
// after it begins, that line as thick as the whole part of the scale. So at 125 % or 175 %
// every line of the grid is equally thick and no cell leaves a gap; at 100 % it is the cell.
QRectF EnDispositivo(const QPainter& pintor, const QRect& celda) {
  const QTransform aDispositivo = pintor.deviceTransform();
  const QTransform aDiseno = aDispositivo.inverted();
  const QPointF desde = aDispositivo.map(QPointF(celda.topLeft()));
  const QPointF hasta = aDispositivo.map(
      QPointF(celda.topLeft() + QPoint(celda.width() + Linea, celda.height() + Linea)));
  const int grosor = Grosor(pintor);
  const QPointF arriba(qRound(desde.x()), qRound(desde.y()));
  const QPointF abajo(qRound(hasta.x()) - grosor, qRound(hasta.y()) - grosor);
  return QRectF(aDiseno.map(arriba), aDiseno.map(abajo));
}

}  // namespace

void PintaCelda(QPainter& pintor, const QRect& celda, const QString& texto,
                const TAspectoCelda& aspecto, const QFont& fuente) {
  pintor.save();
  const QRectF relleno = EnDispositivo(pintor, celda);
  pintor.fillRect(relleno, aspecto.Fondo);
  pintor.setClipRect(relleno);
  QFont letra = fuente;
  letra.setBold(aspecto.Negrita);
  letra.setItalic(aspecto.Cursiva);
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
  // Strips as thick as the grid's lines, on the same device pixels as the cell.
  const QRectF zona = EnDispositivo(pintor, celda);
  const qreal g = Grosor(pintor) / pintor.device()->devicePixelRatioF();
  const QColor luz = paleta.color(QPalette::Active, QPalette::Light);
  const QColor sombra = paleta.color(QPalette::Active, QPalette::Dark);
  pintor.fillRect(QRectF(zona.left(), zona.top(), zona.width(), g), luz);
  pintor.fillRect(QRectF(zona.left(), zona.top(), g, zona.height()), luz);
  pintor.fillRect(QRectF(zona.left(), zona.bottom() - g, zona.width(), g), sombra);
  pintor.fillRect(QRectF(zona.right() - g, zona.top(), g, zona.height()), sombra);
}

}  // namespace ostrel

/*
 * Shows one month as a grid and moves the chosen date within it by mouse or arrow keys. A new date
 * is worked out and checked before Cambia stores it, so a date that fails the check throws and
 * leaves the old one standing. FDiaElegido is kept apart from FFecha because a short month can
 * show an earlier day than the one picked. Painting, clicks and keys share one mapping between
 * cells and days, so the day drawn in a cell is also the day picked there.
 */
#include "calendario.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QtMath>

#include "avisos/errores.h"
#include "calendario_accesible.h"
#include "marca_foco.h"
#include "ventanas/comun/protege.h"

namespace ostrel {

using namespace std::chrono;

namespace {
constexpr int Columnas = 7;
// One header row and six rows of days: a 31-day month starting on Sunday puts its last day at
// index 6 + 30 = 36, which is row 36 / 7 + 1 = 6.
constexpr int Filas = 7;
}  // namespace

TCalendario::TCalendario(TFecha hoy, QWidget* padre)
    : QWidget(padre), FFecha(hoy), FDiaElegido(static_cast<int>(unsigned{hoy.day()})) {
  InstalaCalendarioAccesible();
  setFocusPolicy(Qt::StrongFocus);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

int TCalendario::Year() const { return static_cast<int>(FFecha.year()); }
int TCalendario::Month() const { return static_cast<int>(static_cast<unsigned>(FFecha.month())); }
int TCalendario::Day() const { return static_cast<int>(static_cast<unsigned>(FFecha.day())); }

// Another month or year keeps the day picked, or the month's last day where it has fewer: the
// day the notice is then judged on.
void TCalendario::SetYear(int ano) {
  // FDiaElegido is read here but not written: 29 February 2024 taken to 2023 shows the 28th, and
  // going on to 2028 brings the 29th back.
  if (ano > 0 && ano != Year()) Cambia(FechaDelMes(FDiaElegido, Month(), ano));
}

void TCalendario::SetMonth(int mes) {
  if (mes > 0 && mes <= 12 && mes != Month()) Cambia(FechaDelMes(FDiaElegido, mes, Year()));
}

void TCalendario::SetDay(int dia) {
  if (dia <= 0 || dia == Day()) return;
  // This throws for a day the month lacks before either FFecha or FDiaElegido is touched, so the
  // two stay in step.
  Cambia(FechaExacta(dia, Month(), Year()));
  FDiaElegido = dia;
}

void TCalendario::SetFecha(TFecha fecha) {
  Cambia(FechaExacta(static_cast<int>(unsigned{fecha.day()}),
                     static_cast<int>(unsigned{fecha.month()}), static_cast<int>(fecha.year())));
  FDiaElegido = Day();
}

TFecha TCalendario::FechaDelMes(int dia, int mes, int ano) {
  // Checked before the narrowing to 16 bits, where a year of 67540 would turn into 2004.
  if (ano > 9999) throw TErrorFecha();
  return FechaEfectiva(static_cast<std::uint16_t>(dia), static_cast<std::uint16_t>(mes),
                       static_cast<std::uint16_t>(ano));
}

void TCalendario::Cambia(TFecha fecha) {
  FFecha = fecha;
  update();
  // Comes after FFecha is set, so that whoever reads the calendar in answer finds the new day.
  AvisaDiaElegido(*this);
}

QString TCalendario::Cabecera(int columna) {
  return QLocale(QLocale::Spanish).dayName(columna + 1, QLocale::ShortFormat);
}

int TCalendario::DiasDelMes() const {
  return static_cast<int>(static_cast<unsigned>((FFecha.year() / FFecha.month() / last).day()));
}

int TCalendario::ColumnaDelDia1() const {
  // iso_encoding runs from 1 for Monday to 7 for Sunday, which gives columns 0 to 6.
  const weekday primero{sys_days{FFecha.year() / FFecha.month() / 1}};
  return static_cast<int>(primero.iso_encoding()) - 1;
}

QRect TCalendario::Celda(int columna, int fila) const {
  // Multiplying before dividing spreads the spare pixels: a width of 186 puts the first edges at
  // 0, 26, 53 and 79 and the last at 186. Neighbouring cells get their shared edge from the same
  // product, so no gap opens between them.
  const int x0 = columna * width() / Columnas, x1 = (columna + 1) * width() / Columnas;
  const int y0 = fila * height() / Filas, y1 = (fila + 1) * height() / Filas;
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect TCalendario::RectanguloDia(int dia) const {
  const int indice = ColumnaDelDia1() + dia - 1;
  return Celda(indice % Columnas, indice / Columnas + 1);
}

int TCalendario::DiaEn(QPoint punto) const {
  for (int c = 0; c < Columnas; ++c)
    for (int f = 1; f < Filas; ++f)
      if (Celda(c, f).contains(punto)) return DiaEnCelda(c, f);
  return 0;
}

int TCalendario::DiaEnCelda(int columna, int fila) const {
  if (fila < 1 || fila >= Filas || columna < 0 || columna >= Columnas) return 0;
  // The inverse of RectanguloDia. With the 1st on a Wednesday (column 2), row 1 column 0 gives -1,
  // a blank cell, and row 2 column 0 gives 6.
  const int dia = (fila - 1) * Columnas + columna - ColumnaDelDia1() + 1;
  return dia >= 1 && dia <= DiasDelMes() ? dia : 0;
}

void TCalendario::paintEvent(QPaintEvent*) {
  Protege([&] {
    QPainter pintor(this);
    // As thick in device pixels as the whole part of the scale, the same for every line: a
    // one-pixel pen at 125 % would fall on one device pixel here and on two there.
    QPen lineas(palette().color(QPalette::Mid), qMax(1, qFloor(devicePixelRatioF())));
    lineas.setCosmetic(true);
    pintor.setPen(lineas);
    for (int c = 1; c < Columnas; ++c)
      pintor.drawLine(Celda(c, 0).left(), 0, Celda(c, 0).left(), height());
    for (int f = 1; f < Filas; ++f)
      pintor.drawLine(0, Celda(0, f).top(), width(), Celda(0, f).top());
    for (int c = 0; c < Columnas; ++c) {
      // Set again for each column, since the grid lines or a highlighted day may have left another
      // pen.
      pintor.setPen(palette().color(QPalette::Text));
      pintor.drawText(Celda(c, 0), Qt::AlignCenter, Cabecera(c));
      for (int f = 1; f < Filas; ++f) {
        const int dia = DiaEnCelda(c, f);
        if (dia == 0) continue;
        // Keeps the highlight off the grid lines on the cell's left and top edges.
        const QRect celda = Celda(c, f).adjusted(1, 1, 0, 0);
        if (dia == Day()) {
          pintor.fillRect(celda, palette().color(QPalette::Highlight));
          pintor.setPen(palette().color(QPalette::HighlightedText));
        } else {
          pintor.setPen(palette().color(QPalette::Text));
        }
        pintor.drawText(celda, Qt::AlignCenter, QString::number(dia));
        if (dia == Day() && hasFocus())
          PintaMarcaFoco(pintor, celda.adjusted(1, 1, -1, -1),
                         palette().color(QPalette::HighlightedText));
      }
    }
  });
}

void TCalendario::mousePressEvent(QMouseEvent* evento) {
  Protege([&] {
    if (const int dia = DiaEn(evento->position().toPoint())) SetDay(dia);
  });
}

void TCalendario::keyPressEvent(QKeyEvent* evento) {
  Protege([&] {
    const int indice = ColumnaDelDia1() + Day() - 1;
    int columna = indice % Columnas, fila = indice / Columnas + 1;
    switch (evento->key()) {
      case Qt::Key_Left:
        --columna;
        break;
      case Qt::Key_Right:
        ++columna;
        break;
      case Qt::Key_Up:
        --fila;
        break;
      case Qt::Key_Down:
        ++fila;
        break;
      default:
        // The base class ignores the key, which lets it go on to the parent widget.
        QWidget::keyPressEvent(evento);
        return;
    }
    // Like any grid, the selection stops at the edges and never lands on a blank cell.
    if (const int dia = DiaEnCelda(columna, fila)) SetDay(dia);
  });
}

}  // namespace ostrel

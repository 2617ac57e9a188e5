#pragma once
// Our month calendar: one date, its month drawn as a week grid starting on Monday, with no
// navigation of its own. Only days of the shown month can be picked.

#include <QWidget>

#include "avisos/fecha.h"

namespace ostrel {

class TCalendario : public QWidget {
  Q_OBJECT

 public:
  TCalendario(TFecha hoy, QWidget* padre);

  TFecha Fecha() const { return FFecha; }
  int Year() const;
  int Month() const;
  int Day() const;

  // A value of 0 or less, a month above 12 or the current value is ignored. Another month or
  // year keeps the day last picked, or shows the month's last day where it has fewer days
  // (31 January, then April: 30 April; then May: 31 May). A day the month lacks, or a year past
  // 9999, throws TErrorFecha and keeps the old date.
  void SetYear(int ano);
  void SetMonth(int mes);
  void SetDay(int dia);
  // Shows a date, as if it had been picked; one that does not exist throws TErrorFecha.
  void SetFecha(TFecha fecha);

  // The Spanish short weekday name heading column 0 (Monday) to 6 (Sunday): the program speaks
  // Spanish whatever the system's locale.
  static QString Cabecera(int columna);

  // For assistive technology: the days of the shown month, and where each is drawn.
  int DiasDelMes() const;
  QRect RectanguloDia(int dia) const;
  // The day drawn at a point, or 0.
  int DiaEn(QPoint punto) const;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  static TFecha FechaDelMes(int dia, int mes, int ano);
  void Cambia(TFecha fecha);
  int ColumnaDelDia1() const;
  // Row 0 is the weekday header; days fill rows 1 to 6.
  QRect Celda(int columna, int fila) const;
  // The day shown in the cell, or 0 for a header or blank cell.
  int DiaEnCelda(int columna, int fila) const;

  TFecha FFecha;
  int FDiaElegido;  // the day last picked, which a month with fewer days cannot show
};

}  // namespace ostrel

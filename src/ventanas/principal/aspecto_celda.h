#pragma once
// How one grid cell looks, from its mark alone: the windows paint what the core marked.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "avisos/rejilla.h"

class QPainter;

namespace ostrel {

struct TAspectoCelda {
  QColor Texto;
  QColor Fondo;
  bool Negrita = false;
};

// A mark is a colour in $00BBGGRR form.
QColor ColorDeMarca(TMarca marca);

// The looks of a cell: text colour = mark; $FFFFFF white on $808080; other marks on white,
// bold for $0000FF; fixed cells on $C0C0C0; the current cell in the highlight colours.
TAspectoCelda AspectoCelda(TMarca marca, bool fija, bool actual, const QPalette& paleta);

// Fills the whole cell and writes its text 3 px right and 2 px down, clipped to the cell.
void PintaCelda(QPainter& pintor, const QRect& celda, const QString& texto,
                const TAspectoCelda& aspecto, const QFont& fuente);

// The raised edge the grid adds to fixed cells.
void PintaBordeFijo(QPainter& pintor, const QRect& celda, const QPalette& paleta);

// Text for assistive technology, so a row's state is not told by colour alone.
QString EstadoAccesible(TMarca marca);

// Whether the face Qt draws `letra` with has no bold of its own: the cell then makes its bold
// itself, whatever Qt may synthesize at some sizes.
bool SinNegritaPropia(const QFont& letra);

}  // namespace ostrel

#pragma once
// How one grid cell looks: the model answers from the row's state, the view paints what the
// model answers.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

#include "avisos/estado_fila.h"

class QPainter;

namespace ostrel {

struct TAspectoCelda {
  QColor Texto;
  QColor Fondo;
  bool Negrita = false;
  bool Cursiva = false;
};

// The core's colours are in $00BBGGRR form.
QColor ColorDe(TColor color);

// What a row in that state answers for the model's role: Qt::ForegroundRole and
// Qt::BackgroundRole (a brush; no background: the view's own), Qt::FontRole (only the weight
// and the slant set) and Qt::AccessibleDescriptionRole; nothing for the other roles.
QVariant PapelDeEstado(TEstadoFila estado, int papel);

// The looks of a cell from what its model answers (`dato`: a role's value): its text colour,
// background and weight; fixed cells on $C0C0C0; the current cell in the highlight colours.
TAspectoCelda AspectoCelda(const std::function<QVariant(int papel)>& dato, bool fija, bool actual,
                           const QPalette& paleta);

// Fills the whole cell and writes its text 3 px right and 2 px down, clipped to the cell.
void PintaCelda(QPainter& pintor, const QRect& celda, const QString& texto,
                const TAspectoCelda& aspecto, const QFont& fuente);

// The raised edge the grid adds to fixed cells.
void PintaBordeFijo(QPainter& pintor, const QRect& celda, const QPalette& paleta);

// Whether the face Qt draws `letra` with has no bold of its own: the cell then makes its bold
// itself, whatever Qt may synthesize at some sizes.
bool SinNegritaPropia(const QFont& letra);

}  // namespace ostrel

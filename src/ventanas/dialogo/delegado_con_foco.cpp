/*
 * Lets the style paint the entry first and then lays the focus mark over it, so that the entry's
 * background cannot cover the mark.
 */
#include "delegado_con_foco.h"

#include <QPainter>

#include "marca_foco.h"

namespace ostrel {

void TDelegadoConFoco::paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
                             const QModelIndex& indice) const {
  QStyledItemDelegate::paint(pintor, opcion, indice);
  if (!(opcion.state & QStyle::State_HasFocus)) return;
  // On a selected entry the mark has to stand out against the highlight colour.
  const bool seleccionada = opcion.state & QStyle::State_Selected;
  PintaMarcaFoco(*pintor, opcion.rect,
                 opcion.palette.color(seleccionada ? QPalette::HighlightedText : QPalette::Text));
}

}  // namespace ostrel

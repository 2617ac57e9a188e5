#pragma once
// Draws a list's entries as the style does, and the focus mark on the current entry while the
// list has the focus.

#include <QStyledItemDelegate>

namespace ostrel {

class TDelegadoConFoco : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
             const QModelIndex& indice) const override;
};

}  // namespace ostrel

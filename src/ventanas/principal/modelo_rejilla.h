#pragma once
// The grid model as Qt sees it: the rows below the fixed ones are items, a fixed header row is
// the horizontal header. Reads the TRejilla it is given; never changes it.

#include <QAbstractTableModel>

#include "avisos/rejilla.h"

namespace ostrel {

class TModeloRejilla : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TModeloRejilla(const TRejilla& rejilla, QObject* parent = nullptr);

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int papel) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

  // The grid row an item shows, and back.
  int FilaDe(const QModelIndex& indice) const { return indice.row() + FRejilla.FixedRows(); }
  QModelIndex IndiceDe(int col, int fila) const;

  // After any change to the TRejilla.
  void Recarga();

 private:
  const TRejilla& FRejilla;
};

}  // namespace ostrel

#include "modelo_rejilla.h"

#include "aspecto_celda.h"
#include "ventanas/comun/qtexto.h"

namespace ostrel {

TModeloRejilla::TModeloRejilla(const TRejilla& rejilla, QObject* parent)
    : QAbstractTableModel(parent), FRejilla(rejilla) {}

int TModeloRejilla::rowCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : FRejilla.RowCount() - FRejilla.FixedRows();
}

int TModeloRejilla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : TRejilla::ColCount;
}

QVariant TModeloRejilla::data(const QModelIndex& indice, int papel) const {
  const int fila = FilaDe(indice);
  // The view may ask for rows it still counts before it is told the grid changed.
  if (!indice.isValid() || fila >= FRejilla.RowCount()) return {};
  switch (papel) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QTexto(FRejilla.Texto(indice.column(), fila));
    case Qt::AccessibleDescriptionRole:
      return fila > 0 ? EstadoAccesible(FRejilla.Marca(indice.column(), fila)) : QString();
    default:
      return {};
  }
}

QVariant TModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int papel) const {
  if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= TRejilla::ColCount) return {};
  if (papel != Qt::DisplayRole && papel != Qt::AccessibleTextRole) return {};
  return QTexto(FRejilla.Texto(seccion, 0));
}

Qt::ItemFlags TModeloRejilla::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QModelIndex TModeloRejilla::IndiceDe(int col, int fila) const {
  return index(fila - FRejilla.FixedRows(), col);
}

void TModeloRejilla::Recarga() {
  beginResetModel();
  endResetModel();
}

}  // namespace ostrel

#include "modelo_rejilla.h"

#include <algorithm>

#include "aspecto_celda.h"
#include "ventanas/comun/qtexto.h"

namespace ostrel {

TModeloRejilla::TModeloRejilla(TRejilla& rejilla, QObject* parent)
    : QAbstractTableModel(parent),
      FRejilla(rejilla),
      FFijas(rejilla.FixedRows()),
      FFilas(rejilla.RowCount()) {
  FRejilla.SetObservador(this);
}

TModeloRejilla::~TModeloRejilla() { FRejilla.SetObservador(nullptr); }

int TModeloRejilla::rowCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : FFilas - FFijas;
}

int TModeloRejilla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : TRejilla::ColCount;
}

QVariant TModeloRejilla::data(const QModelIndex& indice, int papel) const {
  const int fila = FilaDe(indice);
  // While rows are being taken away the view may still ask for one that has gone.
  if (!indice.isValid() || fila >= FRejilla.RowCount()) return {};
  switch (papel) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QTexto(FRejilla.Texto(indice.column(), fila));
    case PapelActual:
      return indice.column() == FRejilla.Col() && fila == FRejilla.Row();
    default:
      return PapelDeEstado(FRejilla.Estado(fila), papel);
  }
}

QVariant TModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int papel) const {
  if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= TRejilla::ColCount) return {};
  switch (papel) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QTexto(FRejilla.Texto(seccion, 0));
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
      return PapelDeEstado(FRejilla.Estado(0), papel);
    default:
      return {};
  }
}

Qt::ItemFlags TModeloRejilla::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void TModeloRejilla::QuitaItems(int desde, int hasta) {
  if (desde >= hasta) return;
  beginRemoveRows({}, desde, hasta - 1);
  if (desde == 0)
    FFijas += hasta;
  else
    FFilas = FFijas + desde;
  endRemoveRows();
}

void TModeloRejilla::PoneItems(int desde, int hasta) {
  if (desde >= hasta) return;
  if (desde >= FFilas) {  // below the last item
    beginInsertRows({}, FFilas - FFijas, hasta - 1 - FFijas);
    FFilas = hasta;
  } else {  // above the first one
    beginInsertRows({}, 0, hasta - desde - 1);
    FFijas = desde;
  }
  endInsertRows();
}

// Rows only ever come and go at the bottom (more or fewer rows) and at the top (more or fewer
// fixed rows); the rows both before and after show keep their items.
void TModeloRejilla::FilasCambiadas() {
  const int fijas = FRejilla.FixedRows();
  const int filas = FRejilla.RowCount();
  const bool fijaAntes = CabeceraFija();
  const int desde = std::max(FFijas, fijas);
  const int hasta = std::min(FFilas, filas);
  if (desde >= hasta) {
    // No row keeps its item (the header row turning fixed in a one-notice grid).
    QuitaItems(0, FFilas - FFijas);
    FFijas = FFilas = fijas;
    PoneItems(fijas, filas);
  } else {
    QuitaItems(hasta - FFijas, FFilas - FFijas);
    PoneItems(FFilas, filas);
    QuitaItems(0, fijas - FFijas);
    PoneItems(fijas, FFijas);
  }
  if (CabeceraFija() != fijaAntes) emit CabeceraCambiada();
  // Qt moves its own idea of the current item with the rows; the grid's stays where it was.
  emit CeldaActualMovida();
}

void TModeloRejilla::CeldaCambiada(int col, int fila) {
  if (fila < FFijas) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else if (fila < FFilas) {
    const QModelIndex indice = IndiceDe(col, fila);
    emit dataChanged(indice, indice);
  }
}

void TModeloRejilla::TodoCambiado() {
  FilasCambiadas();
  if (FFilas > FFijas)
    emit dataChanged(index(0, 0), index(FFilas - FFijas - 1, TRejilla::ColCount - 1));
  emit headerDataChanged(Qt::Horizontal, 0, TRejilla::ColCount - 1);
  emit CeldaActualMovida();
}

void TModeloRejilla::CeldaActualCambiada() { emit CeldaActualMovida(); }

}  // namespace ostrel

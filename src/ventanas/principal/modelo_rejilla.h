#pragma once
// The grid model as Qt sees it: the rows below the fixed ones are items, a fixed header row is
// the horizontal header. It reads the TRejilla it is given and, told by it of every change, tells
// the view what changed: rows inserted or removed, cells changed, the current cell moved. Each
// cell answers its text, and its looks and accessible description from its row's state.

#include <QAbstractTableModel>

#include "avisos/rejilla.h"

namespace ostrel {

class TModeloRejilla : public QAbstractTableModel, private TObservadorRejilla {
  Q_OBJECT

 public:
  // Whether the item is the grid's current cell (a bool).
  static constexpr int PapelActual = Qt::UserRole;

  // Observes `rejilla` for as long as it lives.
  explicit TModeloRejilla(TRejilla& rejilla, QObject* parent = nullptr);
  ~TModeloRejilla() override;

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int papel) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

  // The grid row an item shows, and back, as the view has been told them.
  int FilaDe(const QModelIndex& indice) const { return indice.row() + FFijas; }
  QModelIndex IndiceDe(int col, int fila) const { return index(fila - FFijas, col); }
  // Whether the header row is fixed, as the view has been told it.
  bool CabeceraFija() const { return FFijas > 0; }

 signals:
  // The grid's current cell moved, or rows moved under it.
  void CeldaActualMovida();
  // The header row became fixed or stopped being fixed.
  void CabeceraCambiada();

 private:
  void FilasCambiadas() override;
  void CeldaCambiada(int col, int fila) override;
  void TodoCambiado() override;
  void CeldaActualCambiada() override;
  void QuitaItems(int desde, int hasta);  // items [desde, hasta)
  void PoneItems(int desde, int hasta);   // grid rows [desde, hasta) at the end or the top

  TRejilla& FRejilla;
  // What the view has been told: grid rows [FFijas, FFilas) are its items.
  int FFijas;
  int FFilas;
};

}  // namespace ostrel

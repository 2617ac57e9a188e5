// The grid's Qt model answers each cell's looks and accessible description from its row's state
// (the stored mark is only the file's form of it), and the view paints what the model answers.

#include "ventanas/principal/modelo_rejilla.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QFont>
#include <QSignalSpy>

namespace prueba {
namespace {

using ostrel::TEstadoFila;
using ostrel::TModeloRejilla;
using ostrel::TRejilla;

struct TEsperado {
  TEstadoFila estado;
  QColor texto;
  QColor fondo;  // invalid: the view's own
  bool negrita;
  const char* descripcion;
};

const TEsperado Estados[] = {
    {TEstadoFila::Normal, Qt::black, {}, false, ""},
    {TEstadoFila::Caducado, Qt::white, QColor(0x80, 0x80, 0x80), false, "caducado"},
    {TEstadoFila::EnLimite, Qt::red, Qt::white, true, "en el límite"},
    {TEstadoFila::FechaIlegible, Qt::black, {}, false, ""},
};

void CompruebaCelda(const QModelIndex& indice, const TEsperado& esperado) {
  EXPECT_EQ(indice.data(Qt::ForegroundRole).value<QBrush>().color(), esperado.texto);
  const QVariant fondo = indice.data(Qt::BackgroundRole);
  EXPECT_EQ(fondo.isValid(), esperado.fondo.isValid());
  if (esperado.fondo.isValid()) {
    EXPECT_EQ(fondo.value<QBrush>().color(), esperado.fondo);
  }
  EXPECT_EQ(indice.data(Qt::FontRole).value<QFont>().bold(), esperado.negrita);
  EXPECT_EQ(indice.data(Qt::AccessibleDescriptionRole).toString(),
            QString::fromUtf8(esperado.descripcion));
}

TEST(ModeloRejilla, EachCellAnswersItsLooksFromItsRowsState) {
  TRejilla rejilla;
  rejilla.SetRowCount(1 + static_cast<int>(std::size(Estados)));
  rejilla.SetFixedRows(1);
  int fila = 1;
  for (const TEsperado& esperado : Estados) {
    rejilla.SetEstado(fila, esperado.estado);
    // A mark that says otherwise changes nothing of what the model answers.
    for (int col = 0; col < TRejilla::ColCount; ++col)
      rejilla.SetMarca(
          col, fila,
          esperado.estado == TEstadoFila::EnLimite ? ostrel::MarcaCaducado : ostrel::MarcaEnLimite);
    ++fila;
  }
  TModeloRejilla modelo(rejilla);
  for (fila = 1; fila < rejilla.RowCount(); ++fila)
    for (int col = 0; col < TRejilla::ColCount; ++col) {
      SCOPED_TRACE(testing::Message() << "cell " << col << "," << fila);
      CompruebaCelda(modelo.IndiceDe(col, fila), Estados[fila - 1]);
    }
  // The fixed header row is an ordinary row, as the header.
  EXPECT_EQ(modelo.headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
            QColor(Qt::black));
  EXPECT_FALSE(modelo.headerData(2, Qt::Horizontal, Qt::BackgroundRole).isValid());
  EXPECT_FALSE(modelo.headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

  // A row that changes state tells the view its four cells, and answers the new state.
  QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
  rejilla.SetEstado(1, TEstadoFila::EnLimite);
  EXPECT_EQ(cambios.count(), TRejilla::ColCount);
  CompruebaCelda(modelo.IndiceDe(3, 1), Estados[2]);
}

TEST(ModeloRejilla, TheCurrentCellIsTheGridsOwn) {
  TRejilla rejilla;
  rejilla.SetRowCount(3);
  rejilla.SetFixedRows(1);
  TModeloRejilla modelo(rejilla);
  ASSERT_TRUE(rejilla.SetCeldaActual(2, 2));
  for (int fila = 1; fila < 3; ++fila)
    for (int col = 0; col < TRejilla::ColCount; ++col)
      EXPECT_EQ(modelo.IndiceDe(col, fila).data(TModeloRejilla::PapelActual).toBool(),
                col == 2 && fila == 2)
          << col << "," << fila;
}

}  // namespace
}  // namespace prueba

// The grid follows each change of the list as it happens: its view is told the rows that came
// or went (so a screen reader hears them, and nothing is laid out again), never the whole table
// thrown away; and the cell Qt's view calls current is always the list's current cell, the only
// one there is.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "apoyo_ventana.h"
#include "controles.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

// The changes to the grid's rows its view is told, as "+first-last", "-first-last" or "reset"
// (item rows: a fixed header row is no item).
class TOyente {
 public:
  explicit TOyente(const QAbstractItemModel* modelo) {
    const auto filas = [](const char* signo, int primera, int ultima) {
      return signo + std::to_string(primera) + "-" + std::to_string(ultima);
    };
    QObject::connect(
        modelo, &QAbstractItemModel::rowsInserted, &FContexto,
        [=, this](const QModelIndex&, int a, int b) { FOido.push_back(filas("+", a, b)); });
    QObject::connect(
        modelo, &QAbstractItemModel::rowsRemoved, &FContexto,
        [=, this](const QModelIndex&, int a, int b) { FOido.push_back(filas("-", a, b)); });
    QObject::connect(modelo, &QAbstractItemModel::modelReset, &FContexto,
                     [this] { FOido.push_back("reset"); });
  }
  const std::vector<std::string>& Oido() const { return FOido; }

 private:
  QObject FContexto;  // the connections end with it
  std::vector<std::string> FOido;
};

const ostrel::TAviso A = Aviso(1, 5, 2024, 5, false, 0, 0, "A");
const ostrel::TAviso B = Aviso(2, 5, 2024, 5, false, 0, 0, "B");
const ostrel::TAviso C = Aviso(3, 5, 2024, 5, false, 0, 0, "C");

struct TCaso {
  const char* nombre;
  std::vector<ostrel::TAviso> avisos;
  int fila;  // made current first
  std::function<void(ostrel::TfrmPrgOstrel&)> paso;
  std::vector<std::string> oido;
  int col, row;  // the current cell afterwards
};

class Rejilla : public TPruebaVentanaAbierta {};

TEST_F(Rejilla, EachChangeIsToldAsTheRowsItMovesAndTheCurrentCellHasOneOwner) {
  const auto inserta = [](ostrel::TfrmPrgOstrel& v) {
    ASSERT_EQ(v.Lista().Inserta(Aviso(9, 9, 2024, 5, false, 0, 0, "Nuevo")),
              ostrel::TNegativa::Ninguna);
  };
  const auto borra = [](int r) {
    return [r](ostrel::TfrmPrgOstrel& v) {
      ASSERT_EQ(v.Lista().Borra(r), ostrel::TNegativa::Ninguna);
    };
  };
  const TCaso casos[] = {
      {"insert below three", {A, B, C}, 2, inserta, {"+3-3"}, 0, 2},
      // The rows below move up as texts; the last row goes.
      {"delete the first of three", {A, B, C}, 1, borra(1), {"-2-2"}, 0, 1},
      {"delete the last of three", {A, B, C}, 3, borra(3), {"-2-2"}, 0, 2},
      // The header row stops being fixed and is the one row left.
      {"delete the only notice", {A}, 1, borra(1), {"-0-0", "+0-0"}, 0, 0},
      // The new row comes below the header row, which then becomes fixed.
      {"insert into an empty list", {}, 0, inserta, {"+1-1", "-0-0"}, 0, 1},
      {"a new day", {A, B, C}, 3, [](ostrel::TfrmPrgOstrel& v) { v.Lista().Rejuzga(); }, {}, 0, 3},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    AbreCon(caso.avisos);
    auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
    if (caso.fila > 0) PulsaCelda(*ventana, Qt::LeftButton, 0, caso.fila);
    ASSERT_EQ(ventana->Rejilla().Row(), caso.fila);
    {
      const TOyente oyente(rejilla->model());
      caso.paso(*ventana);
      EXPECT_EQ(oyente.Oido(), caso.oido);
    }
    EXPECT_EQ(ventana->Rejilla().Col(), caso.col);
    EXPECT_EQ(ventana->Rejilla().Row(), caso.row);
    // What Qt's view calls current is that same cell.
    const QModelIndex actual = rejilla->currentIndex();
    ASSERT_TRUE(actual.isValid());
    EXPECT_EQ(actual.column(), caso.col);
    EXPECT_EQ(actual.row() + ventana->Rejilla().FixedRows(), caso.row);
    EXPECT_EQ(rejilla->model()->rowCount(),
              ventana->Rejilla().RowCount() - ventana->Rejilla().FixedRows());
    ventana.reset();
  }
}

// The arrows ask the list to move its current cell; what it refuses does not move in the view.
TEST_F(Rejilla, TheKeyboardMovesTheListsCurrentCell) {
  AbreCon({A, B, C});
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  rejilla->setFocus();
  const struct {
    Qt::Key tecla;
    int col, row;
  } pasos[] = {{Qt::Key_Down, 0, 2}, {Qt::Key_Right, 1, 2}, {Qt::Key_End, 3, 2},
               {Qt::Key_Up, 3, 1},   {Qt::Key_Up, 3, 1},    {Qt::Key_Home, 0, 1}};
  for (const auto& paso : pasos) {
    QTest::keyClick(rejilla, paso.tecla);
    EXPECT_EQ(ventana->Rejilla().Col(), paso.col) << paso.tecla;
    EXPECT_EQ(ventana->Rejilla().Row(), paso.row) << paso.tecla;
    EXPECT_EQ(rejilla->currentIndex().column(), paso.col) << paso.tecla;
    EXPECT_EQ(rejilla->currentIndex().row() + 1, paso.row) << paso.tecla;
  }
}

}  // namespace
}  // namespace prueba

// Moving the current cell: left click and keys as a grid does, the right button before the
// context menu, and the menu from the keyboard.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "apoyo_ventana.h"
#include "controles.h"
#include "espera.h"
#include "modal.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

// Drives the main window's grid with simulated clicks and keys and checks which cell ends up
// current. Tests start from a window opened on three notices, so rows 1 to 3 hold data under
// header row 0, and they read the result through Actual as a column and row pair. Those that need
// the context menu go through ConMenu, whose second function looks at the menu while it is open
// and then sends it Escape. Click points come from the cell rectangles the grid itself reports, so
// the tests hold no fixed screen positions for cells.
class Raton : public TPruebaVentana {
 protected:
  void SetUp() override {
    carpeta.Escribe({Aviso(1, 5, 2024, 5, false, 0, 0, "Uno"),
                     Aviso(2, 5, 2024, 5, false, 0, 0, "Dos"),
                     Aviso(3, 5, 2024, 5, false, 0, 0, "Tres")});
    ventana = Abre(carpeta);
    Muestra(*ventana);
  }
  void TearDown() override {
    // Left to the fixture's destructor, the window would still be open while the base's TearDown
    // runs.
    ventana.reset();
    TPruebaVentana::TearDown();
  }
  std::pair<int, int> Actual() const {
    return {ventana->Rejilla().Col(), ventana->Rejilla().Row()};
  }
  // A right click; returns whether the menu opened, and where the current cell was by then.
  bool ClicDerecho(QPoint punto, std::pair<int, int>* actualConMenu) {
    // Stays false when no menu opens, and also when the one that opens is not the window's own
    // PopupMenu.
    bool abierto = false;
    ConMenu([&] { PulsaEn(*ventana, Qt::RightButton, punto); },
            [&](QMenu* menu) {
              abierto = menu == Control<QMenu>(*ventana, "PopupMenu");
              *actualConMenu = Actual();
              // Escape closes the menu without choosing an action, so no command runs after the
              // click.
              QTest::keyClick(menu, Qt::Key_Escape);
            });
    return abierto;
  }
  // The point is in the grid's coordinates, header included, not in those of its viewport; a
  // caller that sends events to the viewport has to map it first.
  QPoint Centro(int col, int fila) const {
    return Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")
        ->RectanguloCelda(col, fila)
        .center();
  }

  // Declared before the window so that it is destroyed after it, whichever way a test ends.
  TCarpetaDatos carpeta;
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
};

TEST_F(Raton, RightClickOnADataCellMakesItCurrentBeforeTheMenuOpens) {
  // Starts as {0, 0}, which differs from the expected {2, 3}: if the menu never opens, the
  // comparison fails too.
  std::pair<int, int> conMenu;
  EXPECT_TRUE(ClicDerecho(Centro(2, 3), &conMenu));
  // This pair was read with the menu still open, so it proves the order; the next check shows that
  // closing the menu moves nothing.
  EXPECT_EQ(conMenu, std::make_pair(2, 3));
  EXPECT_EQ(Actual(), std::make_pair(2, 3));
  // The press gives the grid the focus, which shows once the window is active.
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  EXPECT_TRUE(EsperaQue([rejilla] { return rejilla->hasFocus(); }));
}

TEST_F(Raton, RightClickElsewhereLeavesTheCurrentCellAndStillOpensTheMenu) {
  // Puts the current cell at {1, 2}, away from the starting {0, 1} and from the clicked points, so
  // that any move shows.
  PulsaCelda(*ventana, Qt::LeftButton, 1, 2);
  ASSERT_EQ(Actual(), std::make_pair(1, 2));
  // The last column of the last row: points beyond its bottom or right edge lie outside the cells.
  const QRect ultima =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(3, 3);
  struct {
    const char* donde;
    QPoint punto;
    int fila;
  } const casos[] = {
      {"header row", Centro(2, 0), 0},
      {"below the last row", {ultima.left() + 10, ultima.bottom() + 30}, -1},
      {"right of the last column", {ultima.right() + 8, ultima.center().y()}, -1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.donde);
    // Confirms that the point is where its label says before clicking. CeldaEn gives row 0 for the
    // header and -1 outside the cells; after a change of layout the click could otherwise land on
    // data.
    ASSERT_EQ(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->CeldaEn(caso.punto).Fila,
              caso.fila);
    std::pair<int, int> conMenu;
    EXPECT_TRUE(ClicDerecho(caso.punto, &conMenu));
    EXPECT_EQ(conMenu, std::make_pair(1, 2));
  }
}

TEST_F(Raton, OtherButtonsLeaveTheCurrentCellLeftClickMovesItOffTheHeader) {
  // Mouse events of a scrolling view go to its viewport, which starts below the header, hence the
  // mapping from the grid's coordinates.
  QTest::mouseClick(
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->viewport(), Qt::MiddleButton,
      Qt::NoModifier,
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")
          ->viewport()
          ->mapFrom(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Centro(3, 3)));
  // Column 0 of the first notice is current from the start, so this is the untouched position.
  EXPECT_EQ(Actual(), std::make_pair(0, 1));
  PulsaCelda(*ventana, Qt::LeftButton, 3, 0);  // fixed header: no move
  EXPECT_EQ(Actual(), std::make_pair(0, 1));
  // The same cell the middle button was pressed on: here the left button does move to it.
  PulsaCelda(*ventana, Qt::LeftButton, 3, 3);
  EXPECT_EQ(Actual(), std::make_pair(3, 3));
  auto* rejilla = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos");
  EXPECT_TRUE(EsperaQue([rejilla] { return rejilla->hasFocus(); }));
}

TEST_F(Raton, KeysMoveTheCurrentCellAsAGridDoes) {
  Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->setFocus();
  // Each step starts where the one before it ended, so the order matters. From {0, 1}, Right gives
  // {1, 1}, End goes to column 3 of the same row, and Down then gives {3, 2}. Left at column 0
  // stays put instead of wrapping to the row above.
  struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    std::pair<int, int> despues;
  } const pasos[] = {
      {Qt::Key_Up, Qt::NoModifier, {0, 1}},  // the fixed header is never current
      {Qt::Key_Right, Qt::NoModifier, {1, 1}},    {Qt::Key_End, Qt::NoModifier, {3, 1}},
      {Qt::Key_Down, Qt::NoModifier, {3, 2}},     {Qt::Key_Home, Qt::NoModifier, {0, 2}},
      {Qt::Key_PageDown, Qt::NoModifier, {0, 3}}, {Qt::Key_Left, Qt::NoModifier, {0, 3}},
      {Qt::Key_PageUp, Qt::NoModifier, {0, 1}},   {Qt::Key_End, Qt::ControlModifier, {3, 3}},
      {Qt::Key_D, Qt::NoModifier, {3, 3}},  // typing searches nothing
  };
  for (const auto& paso : pasos) {
    QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), paso.tecla,
                    paso.modificadores);
    EXPECT_EQ(Actual(), paso.despues) << QKeySequence(paso.tecla).toString().toStdString();
  }
  // A plain QTableView takes Tab as a move to the next cell; here it has to pass the focus on.
  QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Qt::Key_Tab);
  EXPECT_FALSE(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->hasFocus())
      << "Tab leaves the grid";
}

TEST_F(Raton, MenuKeyAndShiftF10OpenTheMenuOnTheCurrentRow) {
  PulsaCelda(*ventana, Qt::LeftButton, 1, 2);
  for (const auto& [tecla, modificadores] :
       {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    bool abierto = false;
    // The key and its modifiers are copied into the lambda by name because, before C++20,
    // structured bindings cannot be captured directly.
    ConMenu(
        [&, tecla = tecla, modificadores = modificadores] {
          QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), tecla,
                          modificadores);
        },
        [&](QMenu* menu) {
          abierto = menu == Control<QMenu>(*ventana, "PopupMenu");
          QTest::keyClick(menu, Qt::Key_Escape);
        });
    EXPECT_TRUE(abierto);
    // Neither opening the menu from the keyboard nor leaving it with Escape may change the current
    // cell.
    EXPECT_EQ(Actual(), std::make_pair(1, 2));
  }
}

// The three commands, then after a line what the user can say of a due notice, then the import.
TEST_F(Raton, TheMenuHoldsItsThreeItemsInOrder) {
  const QList<QAction*> acciones = Control<QMenu>(*ventana, "PopupMenu")->actions();
  // Six actions and two separators. The test stops here on another size, since the lines below
  // index up to 7.
  ASSERT_EQ(acciones.size(), 8);
  EXPECT_EQ(acciones[0], Control<QAction>(*ventana, "popInsertar"));
  EXPECT_EQ(acciones[0]->text(), "&Insertar");
  EXPECT_EQ(acciones[1], Control<QAction>(*ventana, "popModificar"));
  EXPECT_EQ(acciones[1]->text(), "&Modificar");
  EXPECT_EQ(acciones[2], Control<QAction>(*ventana, "popBorrar"));
  EXPECT_EQ(acciones[2]->text(), "&Borrar");
  EXPECT_TRUE(acciones[3]->isSeparator());
  EXPECT_EQ(acciones[4], Control<QAction>(*ventana, "popHecho"));
  EXPECT_EQ(acciones[4]->text(), "&Hecho");
  // The letter after each ampersand is the item's access key. The six are I, M, B, H, N and P, all
  // different, so a new item needs a letter outside these.
  EXPECT_EQ(acciones[5], Control<QAction>(*ventana, "popManana"));
  EXPECT_EQ(acciones[5]->text(), "Maña&na");
  EXPECT_TRUE(acciones[6]->isSeparator());
  EXPECT_EQ(acciones[7], Control<QAction>(*ventana, "popImportarIcs"));
  EXPECT_EQ(acciones[7]->text(), "Im&portar iCalendar...");
}

TEST_F(Raton, ScrollingKeepsTheHeaderRowOnTop) {
  // Sixty equal notices make the list taller than the view, which is all this test needs of them.
  std::vector<ostrel::TAviso> avisos(60, Aviso(1, 5, 2024, 5, false, 0, 0, "Lejos"));
  carpeta.Escribe(avisos);
  ventana.reset();  // one window at a time owns the list
  ventana = Abre(carpeta);
  Muestra(*ventana);
  Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->setFocus();
  QTest::keyClick(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"), Qt::Key_End,
                  Qt::ControlModifier);
  // Proves that the jump to the last cell did scroll; without it the header checks below would
  // pass on an unscrolled grid.
  EXPECT_GT(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->verticalScrollBar()->value(),
            0);
  // Asked for after scrolling, so a header that had moved away with the rows would be caught. Its
  // painted background and its hit test are checked separately.
  const QRect cabecera =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(3, 0);
  EXPECT_EQ(Fondo(Captura(*ventana), cabecera), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->CeldaEn(cabecera.center()).Fila, 0);
}

}  // namespace
}  // namespace prueba

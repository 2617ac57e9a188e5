// The grid paints each cell by its mark: read back from the painted image.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "apoyo_ventana.h"
#include "controles.h"
#include "modal.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

// The tests click a cell to move the highlight, capture the window, and then measure cell
// rectangles in the image: Fondo for the background, Tinta for the amount of a text colour. Grid
// row 0 is the fixed header, so the three notices are rows 1 to 3.
class Pintura : public TPruebaVentana {
 protected:
  // Rows 1 due, 2 expired, 3 ordinary: the same advance and text, so the ink compares.
  void SetUp() override {
    carpeta.Escribe({Aviso(22, 3, 2024, 5, false, 0, 0, "Mismo texto"),
                     Aviso(10, 3, 2024, 5, false, 0, 0, "Mismo texto"),
                     Aviso(20, 6, 2024, 5, false, 0, 0, "Mismo texto")});
    ventana = Abre(carpeta);
    Muestra(*ventana, true);
  }
  void TearDown() override {
    // Members outlive TearDown, so the window is destroyed here to be gone before the base class's
    // teardown runs.
    ventana.reset();
    TPruebaVentana::TearDown();
  }
  // Column first, then row, as in PulsaCelda; the accessible table's cellAt takes them the other
  // way round.
  QRect Celda(int col, int fila) const {
    return Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(col, fila);
  }
  // The Active group is named because a palette may hold other colours for an inactive window.
  QColor Paleta(QPalette::ColorRole papel) const {
    return ventana->palette().color(QPalette::Active, papel);
  }

  TCarpetaDatos carpeta;
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
};

TEST_F(Pintura, EachCellByItsMark) {
  // The current cell is painted in highlight colours, not by its mark. Column 0 is outside the
  // loop below, which checks columns 1 to 3.
  PulsaCelda(*ventana, Qt::LeftButton, 0, 3);  // the current cell out of the way
  const QImage imagen = Captura(*ventana);
  struct {
    int fila;
    QColor fondo, texto;
  } const casos[] = {
      {0, QColor(0xC0, 0xC0, 0xC0), Qt::black},  // fixed header
      {1, Qt::white, Qt::red},                   // due
      {2, QColor(0x80, 0x80, 0x80), Qt::white},  // expired
      {3, Paleta(QPalette::Base), Qt::black},    // ordinary
  };
  for (const auto& caso : casos)
    for (int col = 1; col < 4; ++col) {
      SCOPED_TRACE(testing::Message() << "cell " << col << "," << caso.fila);
      EXPECT_EQ(Fondo(imagen, Celda(col, caso.fila)), caso.fondo);
      EXPECT_GT(Tinta(imagen, Celda(col, caso.fila), caso.texto), 0);
    }
  // Text starts 3 px right and 2 px down: nothing of it in the first columns and rows.
  const QRect cabecera = Celda(3, 1);
  // Here cabecera is the text cell of row 1, a due notice, which is why the ink looked for is red.
  EXPECT_EQ(Tinta(imagen, QRect(cabecera.left(), cabecera.top(), 3, cabecera.height()), Qt::red),
            0);
  EXPECT_EQ(Tinta(imagen, QRect(cabecera.left(), cabecera.top(), cabecera.width(), 2), Qt::red), 0);
  // Due text is bold: more ink than the same text regular.
  EXPECT_GT(Tinta(imagen, Celda(3, 1), Qt::red) * 10, Tinta(imagen, Celda(3, 3), Qt::black) * 11);
  // Multiplying by 10 and 11 asks for over a tenth more ink without fractions: against 200 regular
  // pixels, bold needs more than 220. Column 2 is not compared, because the dates differ and so
  // would their ink.
  EXPECT_GT(Tinta(imagen, Celda(1, 1), Qt::red) * 10, Tinta(imagen, Celda(1, 3), Qt::black) * 11);
}

// Each capture must follow its own click, since the next click moves the highlight away. The three
// images then show the same column with the due, the expired and the ordinary row current in turn.
TEST_F(Pintura, CurrentCellInHighlightColoursKeepingItsBoldness) {
  const QColor fondo = Paleta(QPalette::Highlight), texto = Paleta(QPalette::HighlightedText);
  PulsaCelda(*ventana, Qt::LeftButton, 1, 1);  // due
  const QImage enLimite = Captura(*ventana);
  PulsaCelda(*ventana, Qt::LeftButton, 1, 2);  // expired
  const QImage caducado = Captura(*ventana);
  PulsaCelda(*ventana, Qt::LeftButton, 1, 3);  // ordinary
  const QImage normal = Captura(*ventana);
  for (const auto* imagen : {&enLimite, &caducado, &normal}) {
    // The row is found from the image's address: each image is checked at the row that was current
    // when it was taken.
    const int fila = imagen == &enLimite ? 1 : imagen == &caducado ? 2 : 3;
    EXPECT_EQ(Fondo(*imagen, Celda(1, fila)), fondo) << fila;
  }
  const int negrita = Tinta(enLimite, Celda(1, 1), texto);
  const int regular = Tinta(caducado, Celda(1, 2), texto);
  EXPECT_GT(regular, 0);
  // Exact equality holds because both cells have the same text, weight and colours once
  // highlighted; the expired mark leaves no trace in the current cell.
  EXPECT_EQ(Tinta(normal, Celda(1, 3), texto), regular);
  EXPECT_GT(negrita * 10, regular * 11);
  // The cell left is painted by its mark again.
  EXPECT_EQ(Fondo(normal, Celda(1, 1)), QColor(Qt::white));
}

TEST_F(Pintura, RowsTellTheirStateToAssistiveTechnology) {
  QAccessibleInterface* rejilla = QAccessible::queryAccessibleInterface(
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos"));
  // Both pointers are used below, so the test stops here if either is null.
  ASSERT_TRUE(rejilla && rejilla->tableInterface());
  QAccessibleTableInterface* tabla = rejilla->tableInterface();
  // The accessible table leaves out the header: its row 0 is grid row 1, and the states below
  // follow that numbering.
  ASSERT_EQ(tabla->rowCount(), 3);
  const char* estados[] = {"en el límite", "caducado", ""};
  for (int fila = 0; fila < 3; ++fila)
    for (int col = 0; col < 4; ++col) {
      QAccessibleInterface* celda = tabla->cellAt(fila, col);
      ASSERT_TRUE(celda);
      EXPECT_EQ(celda->text(QAccessible::Description), estados[fila]) << col << "," << fila;
    }
  // The name carries only the cell's text; the state goes in the description, so it does not alter
  // what is read as content.
  EXPECT_EQ(tabla->cellAt(0, 3)->text(QAccessible::Name), "Mismo texto");
}

// With no notices the header is the only row and is not fixed, so it loses the grey of a fixed
// header. Its cell (0, 0) is current and takes the highlight colours, while column 3 of the same
// row shows the ordinary base colour and black text.
TEST(PinturaSinFilas, TheUnfixedHeaderIsAnOrdinaryCurrentRow) {
  TCarpetaDatos carpeta;
  auto ventana = Abre(carpeta);
  Muestra(*ventana);
  const QImage imagen = Captura(*ventana);
  const QPalette& paleta = ventana->palette();
  const QRect fecha =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(0, 0);
  const QRect texto =
      Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->RectanguloCelda(3, 0);
  EXPECT_EQ(Fondo(imagen, fecha), paleta.color(QPalette::Active, QPalette::Highlight));
  EXPECT_GT(Tinta(imagen, fecha, paleta.color(QPalette::Active, QPalette::HighlightedText)), 0);
  EXPECT_EQ(Fondo(imagen, texto), paleta.color(QPalette::Active, QPalette::Base));
  EXPECT_GT(Tinta(imagen, texto, Qt::black), 0);
}

}  // namespace
}  // namespace prueba

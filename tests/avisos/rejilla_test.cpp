// The grid model and the rows built from notices.

#include "avisos/rejilla.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "avisos/anade_fila.h"
#include "avisos/errores.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;

namespace {

// The fixed today of the row tests; the dates below are chosen around it to be past, due or still
// far off.
const TFecha Hoy = year{2026} / 12 / 22;

// The texts of a row in column order: date, advance, repetition, notice. The grid takes the column
// first and the row second.
std::vector<std::string> Fila(const TRejilla& r, int fila) {
  return {r.Texto(0, fila), r.Texto(1, fila), r.Texto(2, fila), r.Texto(3, fila)};
}

// Marks are kept per cell, but a notice's row must carry the same one in all its columns. A
// mismatch is reported and the test goes on with the mark of column 0.
TMarca MarcaUnica(const TRejilla& r, int fila) {
  for (int col = 1; col < TRejilla::ColCount; ++col)
    EXPECT_EQ(r.Marca(col, fila), r.Marca(0, fila)) << "row " << fila << " col " << col;
  return r.Marca(0, fila);
}

TEST(Rejilla, FixedRowsStayBelowTheRowCount) {
  TRejilla r;
  EXPECT_EQ(r.RowCount(), 1);
  EXPECT_EQ(r.FixedRows(), 0);
  // The fixed rows must be fewer than the rows, so a new grid with its single row cannot fix any.
  EXPECT_THROW(r.SetFixedRows(1), TError);
  r.SetRowCount(3);
  r.SetFixedRows(1);
  // Fixing the header moves the current cell to the first data row, column 0.
  EXPECT_EQ(r.Row(), 1);
  EXPECT_EQ(r.Col(), 0);
  // Row 0 is fixed now and cannot be current; the refusal is a false result, not an exception.
  EXPECT_FALSE(r.SetCeldaActual(2, 0));
  EXPECT_TRUE(r.SetCeldaActual(3, 2));
  r.SetRowCount(2);  // the current row goes with it, same column
  EXPECT_EQ(r.Row(), 1);
  EXPECT_EQ(r.Col(), 3);
  // One fixed row out of one would break the rule above, so the fixed count drops to 0. The
  // current cell also goes back to column 0, unlike in the cut before.
  r.SetRowCount(1);  // lowering the rows unfixes the header, which becomes current
  EXPECT_EQ(r.FixedRows(), 0);
  EXPECT_EQ(r.Row(), 0);
  EXPECT_EQ(r.Col(), 0);
}

TEST(Rejilla, CutRowsLeaveNothingBehind) {
  TRejilla r;
  r.SetRowCount(3);
  r.SetTexto(1, 2, "x");
  r.SetMarca(1, 2, MarcaEnLimite);
  r.SetEstado(2, TEstadoFila::EnLimite);
  r.SetRowCount(2);
  r.SetRowCount(3);
  EXPECT_EQ(r.Estado(2), TEstadoFila::Normal);
  EXPECT_EQ(r.Texto(1, 2), "");
  EXPECT_EQ(r.Marca(1, 2), MarcaNinguna);
}

TEST(AnadeFila, BuildsTheFourTextsAndTheMarks) {
  TRejilla r;
  // Dated the day before Hoy and not repeating, so it is expired. The repetition values 3 and 2
  // are there to show that they are ignored while the flag is false.
  TAviso pasadoUnico = Aviso(21, 12, 2026, 9, false, 3, 2, "Pagar el recibo");
  // Weekly from the 13th: the 20th is past too, so it rolls to the 27th. With advance 6 the window
  // runs from the 22nd to the 27th, and it is due today.
  TAviso semanal = Aviso(13, 12, 2026, 6, true, 1, 1, "Regar");
  TAviso normal = Aviso(5, 3, 2027, 1, true, 1, 2, "Cumpleaños");
  AnadeFila(r, pasadoUnico, Hoy);
  EXPECT_EQ(r.RowCount(), 2);
  // The first notice goes to row 1 and fixes row 0 as the header.
  EXPECT_EQ(r.FixedRows(), 1);
  AnadeFila(r, semanal, Hoy);
  AnadeFila(r, normal, Hoy);
  ASSERT_EQ(r.RowCount(), 4);
  EXPECT_EQ(Fila(r, 1),
            (std::vector<std::string>{"21/12/2026", "9 días", "(no repetir)", "Pagar el recibo"}));
  EXPECT_EQ(MarcaUnica(r, 1), MarcaCaducado);
  // Rolled forward: the row and the record both show the new date.
  EXPECT_EQ(Fila(r, 2), (std::vector<std::string>{"27/12/2026", "6 días", "1 semanas", "Regar"}));
  EXPECT_EQ(semanal.Dia, 27);
  EXPECT_EQ(MarcaUnica(r, 2), MarcaEnLimite);
  EXPECT_EQ(Fila(r, 3),
            (std::vector<std::string>{"05/03/2027", "1 días", "1 meses", "Cumpleaños"}));
  EXPECT_EQ(MarcaUnica(r, 3), MarcaNinguna);
  // The expired row is not counted, only the due one.
  EXPECT_EQ(CuentaEnLimite(r), 1);
}

TEST(AnadeFila, AnUnreadableDateStillGetsAWholeRowWithoutMark) {
  TRejilla r;
  TAviso malo = Aviso(15, 13, 2020, 200, true, 1, 0, "Roto");
  const TAviso antes = malo;
  EXPECT_THROW(AnadeFila(r, malo, Hoy), TErrorFecha);
  ASSERT_EQ(r.RowCount(), 2);
  EXPECT_EQ(Fila(r, 1), (std::vector<std::string>{"15/13/2020", "200 días", "1 días", "Roto"}));
  EXPECT_EQ(MarcaUnica(r, 1), MarcaNinguna);
  EXPECT_EQ(r.Estado(1), TEstadoFila::FechaIlegible);
  EXPECT_EQ(prueba::Bytes(malo), prueba::Bytes(antes));
}

TEST(ConstruyeFilas, OneRowPerSlotEvenWhenADateFails) {
  auto avisos = std::make_unique<TObjAvisos>();
  avisos->Inicializa(MaxAvisos);
  // The second has day 0, which cannot be read; the third has to roll forward. Together they show
  // that a failure does not stop the slots after it.
  for (const TAviso& a : {Aviso(1, 1, 2027), Aviso(0, 1, 2027), Aviso(13, 12, 2026, 6, true, 1, 1)})
    avisos->Anade(a);
  prueba::TCarpetaTemporal carpeta;
  // Saved first, so that the check on Modificado at the end speaks only of what ConstruyeFilas
  // does: rolling a date is not a change to be saved.
  avisos->Guarda(carpeta / "x.DAT");
  TRejilla r;
  // Returns the slots whose date failed, counted from 1 like the data rows, so slot 2 is row 2.
  EXPECT_EQ(ConstruyeFilas(*avisos, r, Hoy), std::vector<int>{2});
  EXPECT_EQ(r.RowCount(), 4);
  EXPECT_EQ(r.Texto(0, 3), "27/12/2026");
  EXPECT_EQ(avisos->Aviso(3).Dia, 27);  // rolled in the slot itself
  EXPECT_FALSE(avisos->Modificado());
}

TEST(BorraFila, MovesTextsAndMarksUpAndLeavesNothingBehind) {
  TRejilla r;
  TAviso a = Aviso(1, 1, 2027, 0, false, 0, 0, "A");
  TAviso b = Aviso(23, 12, 2026, 5, false, 0, 0, "B");  // due
  TAviso c = Aviso(1, 2, 2027, 0, false, 0, 0, "C");
  for (TAviso* x : {&a, &b, &c}) AnadeFila(r, *x, Hoy);
  BorraFila(r, 1);  // the due row moves up with all four marks and its state
  ASSERT_EQ(r.RowCount(), 3);
  EXPECT_EQ(r.Texto(3, 1), "B");
  EXPECT_EQ(MarcaUnica(r, 1), MarcaEnLimite);
  EXPECT_EQ(r.Estado(1), TEstadoFila::EnLimite);
  BorraFila(r, 1);  // an ordinary row moving up under a deleted due row has no mark
  EXPECT_EQ(r.Texto(3, 1), "C");
  EXPECT_EQ(MarcaUnica(r, 1), MarcaNinguna);
  EXPECT_EQ(r.Estado(1), TEstadoFila::Normal);
  BorraFila(r, 0);
  BorraFila(r, 2);
  EXPECT_EQ(r.RowCount(), 2);
  BorraFila(r, 1);
  EXPECT_EQ(r.RowCount(), 1);
  EXPECT_EQ(r.FixedRows(), 0);
  // A row appended later starts clean.
  TAviso d = Aviso(1, 3, 2027, 0, false, 0, 0, "D");
  AnadeFila(r, d, Hoy);
  EXPECT_EQ(MarcaUnica(r, 1), MarcaNinguna);
  EXPECT_EQ(r.Row(), 1);
}

TEST(CuentaEnLimite, CountsTheDueStatesOfDataRowsOnly) {
  TRejilla r;
  r.SetRowCount(151);
  r.SetFixedRows(1);
  r.SetEstado(0, TEstadoFila::EnLimite);  // the header never counts
  for (int fila = 1; fila <= 150; ++fila)
    r.SetEstado(fila, fila % 3 ? TEstadoFila::EnLimite : TEstadoFila::Caducado);
  r.SetMarca(0, 3, MarcaEnLimite);  // a mark is the stored form, not what counts
  EXPECT_EQ(CuentaEnLimite(r), 100);
}

}  // namespace

namespace {

// What a view over the grid is told, in order.
class TAnotador : public TObservadorRejilla {
 public:
  virtual ~TAnotador() = default;
  // Each call adds one short text, so a whole sequence of calls can be compared with the expected
  // one, order and repeats included.
  std::vector<std::string> Notas;
  void FilasCambiadas() override { Notas.push_back("filas"); }
  void CeldaCambiada(int col, int fila) override {
    Notas.push_back("celda " + std::to_string(col) + "," + std::to_string(fila));
  }
  void TodoCambiado() override { Notas.push_back("todo"); }
  void CeldaActualCambiada() override { Notas.push_back("actual"); }
};

}  // namespace

// Every change reaches the view after it is made, the current cell's only when it moved; a
// block of changes is told once, at its end.
TEST(Rejilla, TellsItsViewEachChangeAndTheCurrentCellOnlyWhenItMoves) {
  TRejilla r;
  r.SetRowCount(3);
  r.SetFixedRows(1);
  ASSERT_TRUE(r.SetCeldaActual(1, 2));
  TAnotador vista;
  r.SetObservador(&vista);
  const struct {
    const char* paso;
    std::function<void()> cambio;
    std::vector<std::string> notas;
  } casos[] = {
      {"a text", [&] { r.SetTexto(2, 1, "x"); }, {"celda 2,1"}},
      {"a mark", [&] { r.SetMarca(0, 2, MarcaEnLimite); }, {"celda 0,2"}},
      {"a row's state",
       [&] { r.SetEstado(2, TEstadoFila::Caducado); },
       {"celda 0,2", "celda 1,2", "celda 2,2", "celda 3,2"}},
      {"the same current cell", [&] { r.SetCeldaActual(1, 2); }, {}},
      {"a refused current cell", [&] { r.SetCeldaActual(1, 0); }, {}},
      {"another current cell", [&] { r.SetCeldaActual(0, 1); }, {"actual"}},
      {"a row more", [&] { r.SetRowCount(4); }, {"filas"}},
      {"the current row cut off",
       [&] {
         r.SetCeldaActual(0, 3);
         r.SetRowCount(3);
       },
       {"actual", "filas", "actual"}},
      {"a block",
       [&] {
         const TRejilla::TCambioEnBloque bloque(r);
         r.SetRowCount(1);
         r.SetRowCount(5);
         r.SetTexto(0, 4, "y");
         r.SetFixedRows(1);
       },
       {"todo"}},
  };
  for (const auto& caso : casos) {
    vista.Notas.clear();
    caso.cambio();
    EXPECT_EQ(vista.Notas, caso.notas) << caso.paso;
  }
  r.SetObservador(nullptr);
  vista.Notas.clear();
  r.SetTexto(0, 1, "z");
  EXPECT_TRUE(vista.Notas.empty());
}

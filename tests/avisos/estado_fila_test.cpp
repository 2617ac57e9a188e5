// Each row's one state, as every reader reads it: the stored mark, the due count, the listing's
// word and the notification's lines, over rows built from notices.

#include "avisos/estado_fila.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aviso_prueba.h"
#include "avisos/anade_fila.h"
#include "avisos/obj_avisos.h"
#include "avisos/rejilla.h"
#include "avisos/textos.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;

namespace {

// A fixed today, so the dates in the table keep their distance from it on whatever day the tests
// run.
const TFecha Hoy = year{2027} / 2 / 25;

struct TCaso {
  const char* que;
  TAviso aviso;
  TEstadoFila estado;
  const char* palabra;  // ostrel-lista's
  std::string linea;    // in the notification; empty: not there
};

// The length is given because a constructor that takes only the pointer would stop at the NUL and
// keep "Uno"; 3 + 1 + 3 bytes make 7. It is defined before the table, which copies it during its
// own initialisation.
const std::string ConNulo("Uno\0dos", 7);

// Order counts: the first case becomes row 1, the next row 2, and the cases with a line must stand
// in the order the notification gives them. The weekly one goes 16 Feb, 23 Feb, 2 Mar, which is 5
// days ahead with advance 6, so due. The yearly one passes 1 Jan 2027 and lands on 1 Jan 2028, far
// beyond its 3 days.
const TCaso Casos[] = {
    {"ordinary", Aviso(1, 6, 2027, 5, false, 0, 0, "Lejos"), TEstadoFila::Normal, "normal", ""},
    {"a past one-off, never due whatever its advance", Aviso(24, 2, 2027, 9, false, 0, 0, "Pasado"),
     TEstadoFila::Caducado, "caducado", ""},
    {"due today", Aviso(25, 2, 2027, 1, false, 0, 0, "Hoy"), TEstadoFila::EnLimite, "en-limite",
     "25/02/2027  Hoy"},
    {"a weekly one rolled forward into its window", Aviso(16, 2, 2027, 6, true, 1, 1, "Semanal"),
     TEstadoFila::EnLimite, "en-limite", "02/03/2027  Semanal"},
    {"a monthly one on the 31st, shown as the month's last day",
     Aviso(31, 1, 2027, 5, true, 1, 2, "Fin de mes"), TEstadoFila::EnLimite, "en-limite",
     "28/02/2027  Fin de mes"},
    {"an unreadable date", Aviso(1, 0, 2027, 5, false, 0, 0, "Mala"), TEstadoFila::FechaIlegible,
     "fecha-invalida", ""},
    {"a text with a NUL byte, whole", Aviso(26, 2, 2027, 3, false, 0, 0, ConNulo),
     TEstadoFila::EnLimite, "en-limite", "26/02/2027  " + ConNulo},
    {"due, with no text", Aviso(27, 2, 2027, 3, false, 0, 0, ""), TEstadoFila::EnLimite,
     "en-limite", "27/02/2027  "},
    {"a repeating one rolled forward out of its window", Aviso(1, 1, 2026, 3, true, 1, 3, "Anual"),
     TEstadoFila::Normal, "normal", ""},
};

class EstadoFila : public ::testing::Test {
 protected:
  void SetUp() override {
    avisos->Inicializa(MaxAvisos);
    for (const TCaso& caso : Casos) avisos->Anade(caso.aviso);
    ConstruyeFilas(*avisos, rejilla, Hoy);
  }

  std::unique_ptr<TObjAvisos> avisos = std::make_unique<TObjAvisos>();
  TRejilla rejilla;
};

TEST_F(EstadoFila, EveryReaderReadsTheRowsState) {
  // Row 0 is the header, so nine notices give ten rows. A wrong count ends the test here, before
  // the loop asks for rows that do not exist.
  ASSERT_EQ(rejilla.RowCount(), 1 + static_cast<int>(std::size(Casos)));
  std::uint16_t enLimite = 0;
  std::vector<std::string> lineas;
  int fila = 1;
  for (const TCaso& caso : Casos) {
    SCOPED_TRACE(caso.que);
    const TEstadoFila estado = rejilla.Estado(fila);
    EXPECT_EQ(estado, caso.estado);
    for (int col = 0; col < TRejilla::ColCount; ++col)
      EXPECT_EQ(rejilla.Marca(col, fila), Rasgos(caso.estado).Marca) << "the stored mark";
    EXPECT_EQ(Rasgos(estado).Palabra, caso.palabra);
    // A due notice without text still has its date and two spaces, so an empty line here means
    // only that the row is not due.
    if (!caso.linea.empty()) {
      ++enLimite;
      lineas.push_back(caso.linea);
      // The line's date is the one the row shows.
      EXPECT_EQ(caso.linea.substr(0, 10), rejilla.Texto(0, fila));
    }
    ++fila;
  }
  EXPECT_EQ(rejilla.Estado(0), TEstadoFila::Normal) << "the header row";
  EXPECT_EQ(CuentaEnLimite(rejilla), enLimite);
  EXPECT_EQ(LineasEnLimite(*avisos, rejilla), lineas);
  EXPECT_TRUE(LineasEnLimite(*avisos, TRejilla()).empty());
}

// What the row shows is for the eye: the count and the notification never read it back.
TEST_F(EstadoFila, TheCountAndTheLinesNeverReadTheRowsTextsOrMarks) {
  const std::vector<std::string> lineas = LineasEnLimite(*avisos, rejilla);
  for (int fila = 0; fila < rejilla.RowCount(); ++fila)
    for (int col = 0; col < TRejilla::ColCount; ++col) {
      rejilla.SetTexto(col, fila, "otro");
      // Due rows get the expired mark and the others the due mark, so a count taken from the
      // notices' marks would give 4, not 5.
      rejilla.SetMarca(
          col, fila, rejilla.Estado(fila) == TEstadoFila::EnLimite ? MarcaCaducado : MarcaEnLimite);
    }
  EXPECT_EQ(CuentaEnLimite(rejilla), 5);
  EXPECT_EQ(LineasEnLimite(*avisos, rejilla), lineas);
}

TEST(EstadosFila, EachStateHasAWordOfItsOwn) {
  // Entries are told apart by address, so none is compared with itself, while two entries sharing
  // a word still fail.
  for (const TRasgosEstado& rasgos : EstadosFila)
    for (const TRasgosEstado& otro : EstadosFila)
      if (&otro != &rasgos) {
        EXPECT_NE(otro.Palabra, rasgos.Palabra);
      }
}

}  // namespace

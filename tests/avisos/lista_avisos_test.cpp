// The list's rules without any window: open, insert, delete, save, a new day.

#include "avisos/lista_avisos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avisos/errores.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;
using prueba::Bytes;
using prueba::LeeBytes;

namespace {

// Day the tests start from. Whether a notice is due is worked out against it: a date counts as
// within its notice period while the days left are fewer than its advance, so 22 March with an
// advance of 5 is due (2 < 5), while 23 March with an advance of 3 is not due until the 21st.
constexpr TFecha Dia20{year{2024}, March, day{20}};

// Joins the records with nothing before, between or after them, so the record of row n starts at
// byte (n - 1) * sizeof(TAviso). An empty vector gives an empty string.
std::string Registros(const std::vector<TAviso>& avisos) {
  std::string bytes;
  for (const auto& aviso : avisos) bytes += Bytes(aviso);
  return bytes;
}

// googletest builds a new fixture for each test, so the day, the folder and the file path start
// afresh. The fixture itself writes nothing to the path: a test that opens it without writing
// first is opening a missing file.
class ListaAvisos : public ::testing::Test {
 protected:
  // The list reads this at each use.
  TFecha hoy = Dia20;
  // The lambda holds this, not a date, so a test that assigns hoy moves the day for the lists made
  // with this clock, without opening them again.
  TReloj reloj = [this] { return hoy; };
  prueba::TCarpetaTemporal carpeta;
  // Built from carpeta, so it has to stay declared after it: members are initialised in the order
  // of their declaration.
  std::filesystem::path fichero = carpeta / "Ostrel.DAT";

  // One row as the user reads it: date, advance, repetition and text, in that order. Row 0 is the
  // header, so row n belongs to notice n, and tests pick single cells by index, such as [0] for
  // the date and [3] for the text.
  std::vector<std::string> Fila(const TListaAvisos& lista, int fila) const {
    std::vector<std::string> textos;
    for (int col = 0; col < TRejilla::ColCount; ++col)
      textos.push_back(lista.Rejilla().Texto(col, fila));
    return textos;
  }
  // Looks at column 0 alone. The test of Modifica that replaces rows checks the mark of each
  // column, so a row marked in part would show there and not through this helper.
  TMarca Marca(const TListaAvisos& lista, int fila) const { return lista.Rejilla().Marca(0, fila); }
};

// A missing file is a successful load of an empty list, not an error. With no notices the header
// is not a fixed row (FixedRows is 0); as soon as the file gives notice rows it is 1. Row 0 and
// the row after the last both answer SinFila.
TEST_F(ListaAvisos, OpeningWithoutAFileGivesTheHeaderRowAloneAndNothingToSave) {
  TListaAvisos lista(reloj);
  const TApertura apertura = lista.Abre(fichero);
  EXPECT_TRUE(apertura.Cargada);
  EXPECT_FALSE(apertura.FechaIlegible);
  EXPECT_EQ(apertura.EnLimite, 0);
  EXPECT_EQ(lista.Rejilla().RowCount(), 1);
  EXPECT_EQ(lista.Rejilla().FixedRows(), 0);
  EXPECT_EQ(lista.Rejilla().Texto(0, 0), "Fecha");
  EXPECT_EQ(lista.Capacidad(), 150);
  EXPECT_EQ(lista.FicheroDatos(), fichero);
  EXPECT_FALSE(lista.NecesitaGuardar());
  EXPECT_EQ(lista.PuedeBorrar(0), TNegativa::SinFila);
  EXPECT_EQ(lista.PuedeBorrar(1), TNegativa::SinFila);
}

TEST_F(ListaAvisos, OpeningJudgesEveryNoticeRollsForwardAndTellsDueAndUnreadable) {
  // Each record exercises one outcome, and the row numbers below follow their order here. The
  // unreadable one keeps its row and shows its date as stored, so that one bad record does not
  // stop the others from loading.
  prueba::EscribeBytes(fichero, Registros({
                                    Aviso(22, 3, 2024, 5),              // due
                                    Aviso(1, 1, 2024, 9),               // expired
                                    Aviso(13, 3, 2024, 0, true, 1, 1),  // weekly: rolls to 20
                                    Aviso(15, 13, 2024, 3),             // no such month
                                    Aviso(21, 3, 2024, 2, false, 0, 0, "Mañana"),
                                }));
  const std::string antes = LeeBytes(fichero);
  TListaAvisos lista(reloj);
  const TApertura apertura = lista.Abre(fichero);
  EXPECT_TRUE(apertura.Cargada);
  EXPECT_TRUE(apertura.FechaIlegible);
  // The two are row 1 (2 days left, advance 5) and row 5 (1 day left, advance 2). Row 3 falls on
  // this very day, but with an advance of 0 it does not count, as 0 < 0 is false; the expired row
  // 2 is not counted either.
  EXPECT_EQ(apertura.EnLimite, 2);
  EXPECT_EQ(lista.FilasIlegibles(), std::vector<int>{4});
  ASSERT_EQ(lista.Rejilla().RowCount(), 6);
  EXPECT_EQ(lista.Rejilla().FixedRows(), 1);
  EXPECT_EQ(Marca(lista, 1), MarcaEnLimite);
  EXPECT_EQ(Marca(lista, 2), MarcaCaducado);
  EXPECT_EQ(Fila(lista, 3), (std::vector<std::string>{"20/03/2024", "0 días", "1 semanas", ""}));
  EXPECT_EQ(lista.Avisos().Aviso(3).Dia, 20) << "the slot itself rolled forward";
  EXPECT_EQ(Fila(lista, 4)[0], "15/13/2024");
  EXPECT_EQ(Marca(lista, 4), MarcaNinguna);
  EXPECT_EQ(Fila(lista, 5)[3], "Mañana");
  // Row 3 went from the 13th to the 20th in memory. If that counted as a change, just opening a
  // file with repeating notices would ask the user to save.
  EXPECT_FALSE(lista.NecesitaGuardar()) << "a roll-forward alone is no change";
  EXPECT_EQ(LeeBytes(fichero), antes);
}

// Loads that fail: the list stays empty, refuses every change and never writes the file.
TEST_F(ListaAvisos, AFailedLoadBarsEveryChangeAndTheSave) {
  struct TCaso {
    const char* nombre;
    int avisos;
    std::uint16_t capacidad;
    std::string error;
  } casos[] = {
      {"151 notices", 151, 150, std::string(TextoDemasiadosAvisos)},
      {"more than a smaller capacity", 3, 2, std::string(TextoDemasiadosAvisos)},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The notices themselves are valid, so the number of them is the one reason for the load to
    // fail: 151 against 150, and 3 against a capacity of 2.
    std::vector<TAviso> avisos(static_cast<std::size_t>(caso.avisos), Aviso(1, 6, 2024, 0));
    prueba::EscribeBytes(fichero, Registros(avisos));
    const std::string antes = LeeBytes(fichero);
    TListaAvisos lista(reloj, caso.capacidad);
    const TApertura apertura = lista.Abre(fichero);
    EXPECT_FALSE(apertura.Cargada);
    EXPECT_EQ(apertura.Error, caso.error);
    EXPECT_EQ(lista.NumAvisos(), 0);
    EXPECT_EQ(lista.Rejilla().RowCount(), 1);
    EXPECT_EQ(lista.Rejilla().Texto(3, 0), "Texto del aviso");
    EXPECT_EQ(lista.PuedeInsertar(), TNegativa::Bloqueada);
    EXPECT_EQ(lista.Inserta(Aviso(1, 6, 2024, 0)), TNegativa::Bloqueada);
    EXPECT_EQ(lista.NumAvisos(), 0);
    EXPECT_FALSE(lista.NecesitaGuardar());
    // Inserta reports the block through its return value, but Guarda throws. Since the list in
    // memory is empty, a save that went ahead would replace the user's notices with nothing.
    EXPECT_THROW(lista.Guarda(), TErrorFicheroBloqueado);
    EXPECT_EQ(LeeBytes(fichero), antes);
  }
}

// Capacity 3 lets the same list show both the judging of new notices and the refusal of a fourth.
// The weekly notice is rolled before it is stored: 11, 18, then 25 March, the first of its dates
// not before the 20th, and the slot holds the same day as the row.
TEST_F(ListaAvisos, InsertJudgesStoresAsShownAndRefusesWhenFull) {
  TListaAvisos lista(reloj, 3);
  lista.Abre(fichero);
  EXPECT_EQ(lista.Inserta(Aviso(11, 3, 2024, 6, true, 1, 1, "Semanal")), TNegativa::Ninguna);
  EXPECT_EQ(lista.Inserta(Aviso(19, 3, 2024, 5, false, 7, 0, "Ayer")), TNegativa::Ninguna);
  EXPECT_EQ(lista.Inserta(Aviso(20, 3, 2024, 1)), TNegativa::Ninguna);
  // Weekly from the 11th, judged on the 20th: the 25th, five days off, inside six days.
  EXPECT_EQ(Fila(lista, 1),
            (std::vector<std::string>{"25/03/2024", "6 días", "1 semanas", "Semanal"}));
  EXPECT_EQ(Marca(lista, 1), MarcaEnLimite);
  EXPECT_EQ(lista.Avisos().Aviso(1).Dia, 25);
  EXPECT_EQ(lista.Avisos().Aviso(2).Dia, 19) << "a past notice that does not repeat stays";
  EXPECT_EQ(Marca(lista, 2), MarcaCaducado);
  EXPECT_EQ(Marca(lista, 3), MarcaEnLimite);
  EXPECT_TRUE(lista.NecesitaGuardar());
  EXPECT_EQ(lista.PuedeInsertar(), TNegativa::Llena);
  EXPECT_EQ(lista.Inserta(Aviso(1, 4, 2024, 0)), TNegativa::Llena);
  EXPECT_EQ(lista.NumAvisos(), 3);
  EXPECT_EQ(lista.Rejilla().RowCount(), 4);
  // Rows 1 and 3: 5 days left with an advance of 6, and 0 days left with an advance of 1. Row 2
  // has an advance of 5 but its day has passed, so it is expired and not counted.
  EXPECT_EQ(lista.CuentaEnLimite(), 2);
}

TEST_F(ListaAvisos, AnInsertThatCannotBeJudgedChangesNothing) {
  prueba::EscribeBytes(fichero, Registros({Aviso(1, 6, 2024, 0)}));
  TListaAvisos lista(reloj);
  lista.Abre(fichero);
  // Moved after opening, so the stored notice was judged in 2024 and just the inserts meet the
  // last day of the year 9999.
  hoy = TFecha{year{9999}, December, day{31}};
  const TAviso casos[] = {
      Aviso(32, 4, 2024, 0),                // no such day
      Aviso(15, 0, 2024, 0),                // month list with nothing selected
      Aviso(1, 6, 9998, 0, true, 1, 3),     // yearly: its next date is in the year 10000
      Aviso(25, 12, 9999, 0, true, 10, 0),  // every ten days: 4 January 10000
  };
  for (const TAviso& aviso : casos) {
    SCOPED_TRACE(std::to_string(aviso.Dia) + "/" + std::to_string(aviso.Mes) + "/" +
                 std::to_string(aviso.Ano));
    // An insert is stricter than a load: a date that cannot be read is an exception here, where
    // opening a file keeps the record and lists its row as unreadable. The checks after it require
    // that neither a row nor a slot was added before the throw.
    EXPECT_THROW(lista.Inserta(aviso), TErrorFecha);
    EXPECT_EQ(lista.Rejilla().RowCount(), 2);
    EXPECT_EQ(lista.NumAvisos(), 1);
    EXPECT_FALSE(lista.NecesitaGuardar());
  }
}

TEST_F(ListaAvisos, TheClockIsReadAtEachInsertNotOnceAtOpening) {
  TListaAvisos lista(reloj);
  lista.Abre(fichero);
  const TAviso delDia20 = Aviso(20, 3, 2024, 1, false, 7, 0, "Hoy");
  ASSERT_EQ(lista.Inserta(delDia20), TNegativa::Ninguna);
  hoy = TFecha{year{2024}, March, day{21}};  // past midnight
  ASSERT_EQ(lista.Inserta(delDia20), TNegativa::Ninguna);
  // Inserta judges the new row alone, so the first one still has the mark it got on the 20th
  // although the day has moved on. Bringing older rows up to date is the work of Rejuzga.
  EXPECT_EQ(Marca(lista, 1), MarcaEnLimite);
  EXPECT_EQ(Marca(lista, 2), MarcaCaducado) << "judged against the new day";
  EXPECT_EQ(lista.Hoy(), hoy);
}

// Rows, marks, slots and the list of unreadable rows have to move together. Deleting A brings B
// from row 2 to row 1, so FilasIlegibles goes from {2} to {1}, and C arrives in row 2 with its
// mark and its slot.
TEST_F(ListaAvisos, DeleteMovesRowsAndSlotsUpTogether) {
  prueba::EscribeBytes(fichero, Registros({Aviso(1, 6, 2024, 0, false, 0, 0, "A"),
                                           Aviso(0, 2, 2024, 0, false, 0, 0, "B"),
                                           Aviso(22, 3, 2024, 5, false, 0, 0, "C")}));
  TListaAvisos lista(reloj);
  lista.Abre(fichero);
  ASSERT_EQ(lista.FilasIlegibles(), std::vector<int>{2});
  EXPECT_EQ(lista.Borra(0), TNegativa::SinFila);
  EXPECT_EQ(lista.Borra(4), TNegativa::SinFila);
  EXPECT_FALSE(lista.NecesitaGuardar());
  EXPECT_EQ(lista.Borra(1), TNegativa::Ninguna);
  EXPECT_EQ(lista.FilasIlegibles(), std::vector<int>{1});
  EXPECT_EQ(Fila(lista, 2)[3], "C");
  EXPECT_EQ(Marca(lista, 2), MarcaEnLimite);
  EXPECT_EQ(TextoAviso(lista.Avisos().Aviso(2)), "C");
  EXPECT_EQ(lista.Borra(1), TNegativa::Ninguna);
  EXPECT_TRUE(lista.FilasIlegibles().empty());
  EXPECT_TRUE(lista.NecesitaGuardar());
  lista.Guarda();
  EXPECT_FALSE(lista.NecesitaGuardar());
  // The file held three records and must now be exactly one long, so the save has to drop the old
  // tail as well as write the record that is left.
  EXPECT_EQ(LeeBytes(fichero), Bytes(lista.Avisos().Aviso(1)));
}

// A new day judges every row again exactly as opening the file on that day would.
TEST_F(ListaAvisos, ANewDayJudgesAsAFreshStartWould) {
  const std::vector<TAviso> avisos = {
      Aviso(13, 3, 2024, 2, true, 1, 1, "Semanal"),
      Aviso(31, 1, 2024, 3, true, 1, 2, "Mensual del 31"),
      Aviso(23, 3, 2024, 3, false, 0, 0, "Una vez"),
      Aviso(29, 2, 2024, 1, true, 1, 3, "Bisiesto"),
      Aviso(30, 2, 2024, 3),
  };
  prueba::EscribeBytes(fichero, Registros(avisos));
  const std::string antes = LeeBytes(fichero);
  TListaAvisos lista(reloj);
  lista.Abre(fichero);
  ASSERT_TRUE(lista.Rejilla().SetCeldaActual(2, 3));
  // From 21 March 2024 to 24 April 2025 in steps of three days. That span takes the monthly notice
  // of the 31st through short months and the yearly one of 29 February into a year without that
  // day.
  for (int paso = 1; paso <= 400; paso += 3) {
    hoy = TFecha{sys_days{Dia20} + days{paso}};
    SCOPED_TRACE(std::to_string(paso) + " days on");
    std::vector<bool> enLimite;
    // The marks have to be taken before Rejuzga, which replaces them; they are needed to tell
    // newly due rows from those already due.
    for (int fila = 1; fila < lista.Rejilla().RowCount(); ++fila)
      enLimite.push_back(Marca(lista, fila) == MarcaEnLimite);
    const TNuevoDia nuevoDia = lista.Rejuzga();
    EXPECT_EQ(lista.JuzgadaEl(), hoy);

    // lista still has the same file open, so this second list is a read-only copy, yet it loads
    // and judges all the same. It rolls each date in one go from the file, while lista has rolled
    // it step by step.
    TListaAvisos fresca(reloj);
    fresca.Abre(fichero);
    ASSERT_EQ(lista.Rejilla().RowCount(), fresca.Rejilla().RowCount());
    std::uint16_t nuevos = 0;
    for (int fila = 1; fila < lista.Rejilla().RowCount(); ++fila) {
      EXPECT_EQ(Fila(lista, fila), Fila(fresca, fila));
      EXPECT_EQ(Marca(lista, fila), Marca(fresca, fila));
      // Comparing slots as well as rows catches drift the text would hide for a while: a 31st
      // stored as 30 after April would look right that month and wrong in May.
      EXPECT_EQ(Bytes(lista.Avisos().Aviso(static_cast<std::uint16_t>(fila))),
                Bytes(fresca.Avisos().Aviso(static_cast<std::uint16_t>(fila))));
      // Newly due means due now and not at the previous step. Rows start at 1 and the vector at 0,
      // hence fila - 1.
      if (Marca(lista, fila) == MarcaEnLimite && !enLimite[static_cast<std::size_t>(fila - 1)])
        ++nuevos;
    }
    EXPECT_EQ(nuevoDia.NuevosEnLimite, nuevos);
    EXPECT_EQ(nuevoDia.FechaIlegible, fresca.FilasIlegibles().size() > 0);
    EXPECT_EQ(lista.FilasIlegibles(), fresca.FilasIlegibles());
    EXPECT_LE(nuevoDia.NuevosEnLimite, lista.CuentaEnLimite());
    EXPECT_EQ(lista.Rejilla().Row(), 3);
    EXPECT_EQ(lista.Rejilla().Col(), 2);
    EXPECT_FALSE(lista.NecesitaGuardar()) << "a new day alone is no change";
  }
  EXPECT_EQ(LeeBytes(fichero), antes);
}

TEST_F(ListaAvisos, ANewDayTellsWhatBecameDueAndKeepsAChangeAsAChange) {
  prueba::EscribeBytes(fichero, Registros({Aviso(23, 3, 2024, 3), Aviso(24, 3, 2024, 3)}));
  TListaAvisos lista(reloj);
  // Neither is due on the 20th: 3 days left is not fewer than the advance of 3, and 4 is not
  // either. On the 21st the first has 2 left and becomes due, while the second has 3 and does not.
  EXPECT_EQ(lista.Abre(fichero).EnLimite, 0);
  hoy = TFecha{year{2024}, March, day{21}};
  EXPECT_EQ(lista.Rejuzga().NuevosEnLimite, 1);
  EXPECT_EQ(lista.Rejuzga().NuevosEnLimite, 0) << "the same day again";
  ASSERT_EQ(lista.Borra(2), TNegativa::Ninguna);
  hoy = TFecha{year{2024}, March, day{24}};
  // The deleted notice was dated the 24th and would have become due by now, so a 0 shows that it
  // is no longer judged. The one that remains, of the 23rd, has expired, which does not count as
  // newly due.
  EXPECT_EQ(lista.Rejuzga().NuevosEnLimite, 0);
  EXPECT_EQ(Marca(lista, 1), MarcaCaducado);
  EXPECT_TRUE(lista.NecesitaGuardar()) << "the delete is still to be saved";
}

}  // namespace

namespace {

// A notice a day past a month's end (31 April), one rolled forward at opening, one unreadable.
const TAviso AbrilA = Aviso(31, 4, 2024, 5, false, 0, 0, "Abril");
const TAviso SemanalB = Aviso(11, 3, 2024, 6, true, 1, 1, "Semanal");  // 25/03 on the 20th
const TAviso IlegibleC = Aviso(0, 2, 2024, 0, false, 0, 0, "Sin fecha");

// Starts each test with a list already open on three notices, one in each row. The base class is
// built first, so reloj and fichero exist when lista is made and SetUp opens it.
class Modifica : public ListaAvisos {
 protected:
  void SetUp() override {
    prueba::EscribeBytes(fichero, Registros({AbrilA, SemanalB, IlegibleC}));
    lista.Abre(fichero);
    ASSERT_EQ(lista.FilasIlegibles(), std::vector<int>{3});
  }
  TListaAvisos lista{reloj};
};

}  // namespace

// Each notice goes into its own slot and row, judged as an insert is; the other rows stay.
TEST_F(ListaAvisos, ModifyReplacesTheSlotAndTheRowInPlaceJudgedAgainstToday) {
  // The weekly case goes from 6 March by two weeks to the 20th, today, and is due because 0 < 2.
  // That gives diaGuardado 20, not the 6 that was passed in: slot and row must agree after the
  // roll.
  const struct {
    const char* nombre;
    int fila;
    TAviso nuevo;
    std::vector<std::string> textos;
    TMarca marca;
    std::uint16_t diaGuardado;
  } casos[] = {
      {"new text and date",
       1,
       Aviso(2, 5, 2024, 3, false, 7, 0, "Mayo"),
       {"02/05/2024", "3 días", "(no repetir)", "Mayo"},
       MarcaNinguna,
       2},
      {"a past weekly date rolls forward",
       1,
       Aviso(6, 3, 2024, 2, true, 1, 1, "Cada semana"),
       {"20/03/2024", "2 días", "1 semanas", "Cada semana"},
       MarcaEnLimite,
       20},
      {"a past date that does not repeat",
       2,
       Aviso(1, 3, 2024, 0, false, 1, 0, "Pasado"),
       {"01/03/2024", "0 días", "(no repetir)", "Pasado"},
       MarcaCaducado,
       1},
      {"the unreadable row gets a date",
       3,
       Aviso(1, 9, 2024, 0, false, 1, 0, "Con fecha"),
       {"01/09/2024", "0 días", "(no repetir)", "Con fecha"},
       MarcaNinguna,
       1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // A new folder for each case keeps one case's saved change out of the next, so that the three
    // starting notices are the same each time.
    prueba::TCarpetaTemporal suya;  // a file of each case's own
    const std::filesystem::path ruta = suya / "Ostrel.DAT";
    prueba::EscribeBytes(ruta, Registros({AbrilA, SemanalB, IlegibleC}));
    TListaAvisos lista(reloj);
    lista.Abre(ruta);
    std::vector<std::vector<std::string>> antes;
    for (int fila = 1; fila <= 3; ++fila) antes.push_back(Fila(lista, fila));

    EXPECT_EQ(lista.Modifica(caso.fila, caso.nuevo), TNegativa::Ninguna);
    EXPECT_EQ(lista.NumAvisos(), 3);
    EXPECT_EQ(lista.Rejilla().RowCount(), 4);
    EXPECT_EQ(Fila(lista, caso.fila), caso.textos);
    for (int col = 0; col < TRejilla::ColCount; ++col)
      EXPECT_EQ(lista.Rejilla().Marca(col, caso.fila), caso.marca) << col;
    const TAviso& guardado = lista.Avisos().Aviso(static_cast<std::uint16_t>(caso.fila));
    EXPECT_EQ(guardado.Dia, caso.diaGuardado) << "stored as its row shows it";
    EXPECT_EQ(TextoAviso(guardado), caso.textos[3]);
    for (int fila = 1; fila <= 3; ++fila)
      if (fila != caso.fila) {
        EXPECT_EQ(Fila(lista, fila), antes[static_cast<std::size_t>(fila - 1)]) << "row " << fila;
      }
    // Giving row 3 a readable date must take it off the list of unreadable rows; changing another
    // row must leave it there.
    EXPECT_EQ(lista.FilasIlegibles(), caso.fila == 3 ? std::vector<int>{} : std::vector<int>{3});
    EXPECT_TRUE(lista.NecesitaGuardar());
    lista.Guarda();
    // Cuts one record out of the saved file: for row 3 it begins after two whole records. It must
    // match the slot in memory byte for byte.
    EXPECT_EQ(LeeBytes(ruta).substr(static_cast<std::size_t>(caso.fila - 1) * sizeof(TAviso),
                                    sizeof(TAviso)),
              Bytes(guardado));
  }
}

// What the dialog gives back when the user changed nothing is no change: the day as shown
// (30 April for a stored 31st), the rolled-forward date, an interval the notice does not use.
TEST_F(Modifica, TheSameValuesAreNoChange) {
  const struct {
    const char* nombre;
    int fila;
    TAviso nuevo;
  } casos[] = {
      {"the month's last day as shown", 1, Aviso(30, 4, 2024, 5, false, 0, 0, "Abril")},
      {"the interval of a notice that does not repeat", 1,
       Aviso(30, 4, 2024, 5, false, 7, 2, "Abril")},
      {"the rolled-forward date", 2, Aviso(25, 3, 2024, 6, true, 1, 1, "Semanal")},
  };
  const std::string bytes = LeeBytes(fichero);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const std::vector<std::string> fila = Fila(lista, caso.fila);
    // The slot is compared as bytes because the row cannot tell the difference: a stored 31 April
    // and a stored 30 April both show as 30/04/2024, and the 31 must stay.
    const std::string slot = Bytes(lista.Avisos().Aviso(static_cast<std::uint16_t>(caso.fila)));
    EXPECT_EQ(lista.Modifica(caso.fila, caso.nuevo), TNegativa::Ninguna);
    EXPECT_FALSE(lista.NecesitaGuardar());
    EXPECT_EQ(Fila(lista, caso.fila), fila);
    EXPECT_EQ(Bytes(lista.Avisos().Aviso(static_cast<std::uint16_t>(caso.fila))), slot);
  }
  EXPECT_EQ(LeeBytes(fichero), bytes);
  // One value more is a change.
  EXPECT_EQ(lista.Modifica(1, Aviso(30, 4, 2024, 5, false, 0, 0, "Abril.")), TNegativa::Ninguna);
  EXPECT_TRUE(lista.NecesitaGuardar());
}

// The list was opened in March 2024 and the clock moved afterwards. The new notice has to be
// judged before slot or row is touched, since after the throw both must be as they were, down to
// the stored 31 April.
TEST_F(Modifica, ADateThatCannotBeReadOrRolledChangesNothing) {
  hoy = TFecha{year{9999}, December, day{31}};
  const TAviso casos[] = {
      Aviso(32, 4, 2024, 0),             // no such day
      Aviso(15, 0, 2024, 0),             // month list with nothing selected
      Aviso(1, 6, 9998, 0, true, 1, 3),  // yearly: its next date is in the year 10000
  };
  for (const TAviso& aviso : casos) {
    SCOPED_TRACE(std::to_string(aviso.Dia) + "/" + std::to_string(aviso.Mes) + "/" +
                 std::to_string(aviso.Ano));
    const std::vector<std::string> fila = Fila(lista, 1);
    EXPECT_THROW(lista.Modifica(1, aviso), TErrorFecha);
    EXPECT_EQ(Fila(lista, 1), fila);
    EXPECT_EQ(Bytes(lista.Avisos().Aviso(1)), Bytes(AbrilA));
    EXPECT_FALSE(lista.NecesitaGuardar());
  }
}

// The same refusals as deleting: no notice row, a failed load, a read-only copy.
TEST_F(Modifica, IsRefusedWhereDeletingIs) {
  const TAviso nuevo = Aviso(2, 5, 2024, 3, false, 7, 0, "Mayo");
  // The header, the row after the last notice and a negative number.
  for (const int fila : {0, 4, -1}) {
    EXPECT_EQ(lista.PuedeModificar(fila), TNegativa::SinFila) << fila;
    EXPECT_EQ(lista.Modifica(fila, nuevo), TNegativa::SinFila) << fila;
  }
  // The fixture's list still has the file open, so this one loads the notices but may not change
  // them. Closing the first list beforehand would take away what this part tests.
  TListaAvisos segunda(reloj);
  ASSERT_TRUE(segunda.Abre(fichero).OtraCopia);
  EXPECT_EQ(segunda.PuedeModificar(1), TNegativa::OtraCopia);
  EXPECT_EQ(segunda.Modifica(1, nuevo), TNegativa::OtraCopia);
  EXPECT_EQ(TextoAviso(segunda.Avisos().Aviso(1)), "Abril");

  prueba::TCarpetaTemporal otra;
  std::vector<TAviso> demasiados(151, AbrilA);
  prueba::EscribeBytes(otra / "Ostrel.DAT", Registros(demasiados));
  TListaAvisos bloqueada(reloj);
  ASSERT_FALSE(bloqueada.Abre(otra / "Ostrel.DAT").Cargada);
  // The missing row is reported ahead of the block: a failed load leaves just the header, so row 1
  // does not exist. PuedeInsertar, which needs no row, answers Bloqueada in the same state.
  EXPECT_EQ(bloqueada.PuedeModificar(1), TNegativa::SinFila) << "the grid has no notice row";
  EXPECT_FALSE(lista.NecesitaGuardar());
}

// A full list refuses an insert, not a change: the notice takes no new slot.
TEST_F(ListaAvisos, AFullListCanStillBeModified) {
  prueba::EscribeBytes(fichero, Registros({AbrilA, SemanalB}));
  TListaAvisos lista(reloj, 2);
  lista.Abre(fichero);
  ASSERT_EQ(lista.PuedeInsertar(), TNegativa::Llena);
  EXPECT_EQ(lista.PuedeModificar(2), TNegativa::Ninguna);
  EXPECT_EQ(lista.Modifica(2, Aviso(2, 5, 2024, 3, false, 7, 0, "Mayo")), TNegativa::Ninguna);
  EXPECT_EQ(lista.NumAvisos(), 2);
  EXPECT_EQ(Fila(lista, 2)[3], "Mayo");
}

namespace {

// GCC 12 warns on designated initializers that leave out members with default initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A monthly notice on the 31st (each month shows its last day), and one that does not repeat,
// with an interval and a unit the dialog's fields cannot show (0, and 7).
const TAviso Mensual31 = Aviso(31, 1, 2024, 3, true, 1, 2, "Mensual");
const TAviso FueraDeRango = Aviso(12, 6, 2024, 4, false, 0, 7, "Fuera");

}  // namespace

// Only what the user changed in the dialog is taken from it; the rest keeps its stored value,
// even where the dialog had to show it another way.
TEST_F(ListaAvisos, ModifyKeepsWhatTheUserDidNotChange) {
  // delDialogo holds what the dialog's fields show, and cambiados says which of them to take. In
  // the first case the slot holds 31 April, shown as the 30th; just the text is taken, so the 31
  // stays and May shows 31/05/2024. Taking the whole notice would store 30 and give 30/05/2024.
  const struct {
    const char* nombre;
    TAviso guardado;
    TAviso delDialogo;  // as the dialog gives it back
    TCamposCambiados cambiados;
    TAviso esperado;
    const char* filaEnMayo;  // the row once May has come
  } casos[] = {
      {"only the text of the monthly 31st, edited in April: still the 31st",
       Mensual31,
       Aviso(30, 4, 2024, 3, true, 1, 2, "Otro texto"),
       {.Texto = true},
       Aviso(31, 4, 2024, 3, true, 1, 2, "Otro texto"),
       "31/05/2024"},
      {"the date changed (to the 30th of May) is stored as changed",
       Mensual31,
       Aviso(30, 5, 2024, 3, true, 1, 2, "Mensual"),
       {.Fecha = true},
       Aviso(30, 5, 2024, 3, true, 1, 2, "Mensual"),
       "30/05/2024"},
      {"every field changed: the dialog's notice", Mensual31,
       Aviso(2, 5, 2024, 9, false, 4, 1, "Todo"), TCamposCambiados::Todos(),
       Aviso(2, 5, 2024, 9, false, 4, 1, "Todo"), "02/05/2024"},
      {"the advance changed: the interval 0 and unit 7 shown as 1 and Días stay",
       FueraDeRango,
       Aviso(12, 6, 2024, 8, false, 1, 0, "Fuera"),
       {.Antelacion = true},
       Aviso(12, 6, 2024, 8, false, 0, 7, "Fuera"),
       "12/06/2024"},
      {"repeating from now on: the box, the interval and the unit the user set",
       FueraDeRango,
       Aviso(12, 6, 2024, 4, true, 2, 1, "Fuera"),
       {.Repetir = true, .Repeticion = true, .Unidad = true},
       Aviso(12, 6, 2024, 4, true, 2, 1, "Fuera"),
       "12/06/2024"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Set in each pass, since the end of the loop moves the clock to May. Opening on this day
    // rolls the monthly notice from 31 January to a stored 31 April, which is what Modifica then
    // works on.
    hoy = TFecha{year{2024}, April, day{10}};
    TAviso guardado = caso.guardado;
    guardado.Reserva[0] = 0x5A;  // bytes the program does not use stay as they are
    prueba::EscribeBytes(fichero, Bytes(guardado));
    TListaAvisos lista(reloj);
    ASSERT_TRUE(lista.Abre(fichero).Cargada);
    EXPECT_EQ(lista.Modifica(1, caso.delDialogo, caso.cambiados), TNegativa::Ninguna);
    TAviso esperado = caso.esperado;
    // The expected notice comes from Aviso, which knows nothing of this byte, so it is set here
    // too. It must survive even when every field is taken from the dialog.
    esperado.Reserva[0] = 0x5A;
    EXPECT_EQ(Bytes(lista.Avisos().Aviso(1)), Bytes(esperado));
    lista.Guarda();
    EXPECT_EQ(LeeBytes(fichero), Bytes(esperado));
    // Comes after the save and the byte checks, because Rejuzga rolls the monthly slot on to May
    // and it would no longer match esperado.
    hoy = TFecha{year{2024}, May, day{1}};
    lista.Rejuzga();
    EXPECT_EQ(Fila(lista, 1)[0], caso.filaEnMayo);
  }
}

// Nothing the user changed, and nothing changes: the list has nothing to save.
TEST_F(ListaAvisos, ModifyWithNoFieldChangedIsNoChange) {
  hoy = TFecha{year{2024}, April, day{10}};
  prueba::EscribeBytes(fichero, Registros({Mensual31, FueraDeRango}));
  TListaAvisos lista(reloj);
  lista.Abre(fichero);
  // Taken from memory after opening, not from the file: the first slot has by then rolled to April
  // and differs from its record on disk.
  const std::string antes = Bytes(lista.Avisos().Aviso(1)) + Bytes(lista.Avisos().Aviso(2));
  // The values do differ from the stored ones, day 30 against 31 here, and interval 1 and unit 0
  // against 0 and 7 in the next call. With no field flagged they must be ignored, or opening the
  // dialog and accepting it would alter the notice.
  EXPECT_EQ(lista.Modifica(1, Aviso(30, 4, 2024, 3, true, 1, 2, "Mensual"), {}),
            TNegativa::Ninguna);
  EXPECT_EQ(lista.Modifica(2, Aviso(12, 6, 2024, 4, false, 1, 0, "Fuera"), {}), TNegativa::Ninguna);
  EXPECT_FALSE(lista.NecesitaGuardar());
  EXPECT_EQ(Bytes(lista.Avisos().Aviso(1)) + Bytes(lista.Avisos().Aviso(2)), antes);
}

// Notices missed while the program was not running: found from the last day the list was
// judged to today, on a fixed clock, and reported once.

#include "avisos/perdidos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/lista_avisos.h"
#include "avisos/obj_avisos.h"
#include "avisos/textos.h"
#include "avisos/ultimo_juicio.h"
#include "carpeta_temporal.h"

using namespace std::chrono;
using namespace ostrel;
using prueba::Aviso;
using prueba::Bytes;

namespace {

// Takes year, month, day, while Aviso takes day, month, year: F(2027, 1, 12) and Aviso(12, 1,
// 2027, ...) are the same date. Nothing here checks that the date exists.
constexpr TFecha F(int a, unsigned m, unsigned d) { return year{a} / month{m} / day{d}; }

// The unit of a repetition, passed to Aviso as a plain number after the count: "true, 2, Semanas"
// is every two weeks. The values are spelled out because they go into the notice as they are, so
// reordering them would change what the cases mean.
enum { Dias = 0, Semanas = 1, Meses = 2, Anos = 3 };

// With an advance of N days, the window is the date itself and the N - 1 days before it. An
// occurrence is missed when its window begins after juzgado and its date is before hoy, both
// strictly. For 12 January judged on the 10th, advance 2 opens on the 11th and is missed, but
// advance 3 opens on the 10th, when it was already shown. A day that a month lacks becomes that
// month's last, without moving the later ones: 31 January gives 28 February, then 31 March.
TEST(FechasPerdidas, OnlyOccurrencesWhoseWholeWindowLayBetweenTheLastJudgingAndToday) {
  constexpr TFecha D = F(2027, 1, 10);
  struct {
    const char* caso;
    TAviso aviso;
    // juzgado is the last day the list was judged and hoy the day it is judged again. They may be
    // equal or in reverse order, and then nothing is missed.
    TFecha juzgado, hoy;
    std::vector<TFecha> esperadas;
  } casos[] = {
      {"one-off, advance 1, two days after",
       Aviso(12, 1, 2027, 1),
       D,
       F(2027, 1, 15),
       {F(2027, 1, 12)}},
      {"one-off due on the last day itself: it was shown",
       Aviso(10, 1, 2027, 1),
       D,
       F(2027, 1, 15),
       {}},
      {"one-off whose window began on the last day: shown then",
       Aviso(12, 1, 2027, 3),
       D,
       F(2027, 1, 15),
       {}},
      {"one-off whose window began the day after",
       Aviso(12, 1, 2027, 2),
       D,
       F(2027, 1, 15),
       {F(2027, 1, 12)}},
      {"advance 0 is never due, so never missed", Aviso(12, 1, 2027, 0), D, F(2027, 1, 15), {}},
      {"due today: the due alert tells it", Aviso(15, 1, 2027, 1), D, F(2027, 1, 15), {}},
      {"window still open today", Aviso(15, 1, 2027, 2), D, F(2027, 1, 15), {}},
      {"yesterday's", Aviso(14, 1, 2027, 1), D, F(2027, 1, 15), {F(2027, 1, 14)}},
      {"started the next day: nothing in between", Aviso(11, 1, 2027, 1), D, F(2027, 1, 11), {}},
      {"started the same day", Aviso(10, 1, 2027, 1), D, D, {}},
      {"clock set back", Aviso(5, 1, 2027, 1), D, F(2027, 1, 1), {}},
      {"before the last day: past already then", Aviso(8, 1, 2027, 1), D, F(2027, 1, 15), {}},
      {"a long advance wholly inside", Aviso(25, 1, 2027, 10), D, F(2027, 1, 26), {F(2027, 1, 25)}},
      {"every day, each occurrence",
       Aviso(1, 1, 2027, 1, true, 1, Dias),
       D,
       F(2027, 1, 15),
       {F(2027, 1, 11), F(2027, 1, 12), F(2027, 1, 13), F(2027, 1, 14)}},
      {"every 10 days from a date stored long before",
       Aviso(1, 1, 2026, 1, true, 10, Dias),
       D,
       F(2027, 2, 1),
       {F(2027, 1, 16), F(2027, 1, 26)}},
      {"every day, advance 0", Aviso(1, 1, 2027, 0, true, 1, Dias), D, F(2027, 1, 15), {}},
      {"weekly, the one on the last day shown",
       Aviso(10, 1, 2027, 1, true, 1, Semanas),
       D,
       F(2027, 1, 31),
       {F(2027, 1, 17), F(2027, 1, 24)}},
      {"every 2 weeks, advance 3",
       Aviso(3, 1, 2027, 3, true, 2, Semanas),
       D,
       F(2027, 2, 20),
       {F(2027, 1, 17), F(2027, 1, 31), F(2027, 2, 14)}},
      {"monthly on the 31st: each month's last day",
       Aviso(31, 1, 2027, 1, true, 1, Meses),
       F(2027, 1, 31),
       F(2027, 5, 1),
       {F(2027, 2, 28), F(2027, 3, 31), F(2027, 4, 30)}},
      {"monthly on the 31st into a leap February",
       Aviso(31, 12, 2027, 1, true, 1, Meses),
       F(2028, 1, 31),
       F(2028, 3, 1),
       {F(2028, 2, 29)}},
      {"every 2 months, advance 5",
       Aviso(20, 1, 2027, 5, true, 2, Meses),
       F(2027, 2, 1),
       F(2027, 6, 1),
       {F(2027, 3, 20), F(2027, 5, 20)}},
      {"monthly, window open across the last day",
       Aviso(2, 1, 2027, 5, true, 1, Meses),
       F(2027, 1, 29),
       F(2027, 2, 3),
       {}},
      {"yearly on 29 February",
       Aviso(29, 2, 2024, 1, true, 1, Anos),
       F(2024, 3, 1),
       F(2028, 3, 1),
       {F(2025, 2, 28), F(2026, 2, 28), F(2027, 2, 28), F(2028, 2, 29)}},
      {"yearly on 31 December across the new year",
       Aviso(31, 12, 2020, 1, true, 1, Anos),
       F(2026, 12, 30),
       F(2027, 1, 2),
       {F(2026, 12, 31)}},
      {"every 3 years",
       Aviso(5, 6, 2010, 2, true, 3, Anos),
       F(2015, 1, 1),
       F(2026, 1, 1),
       {F(2016, 6, 5), F(2019, 6, 5), F(2022, 6, 5), F(2025, 6, 5)}},
      {"one-off at the month's end",
       Aviso(31, 1, 2027, 1),
       F(2027, 1, 30),
       F(2027, 2, 1),
       {F(2027, 1, 31)}},
      {"a 31 April read as its month's last day",
       Aviso(31, 4, 2027, 1),
       F(2027, 4, 29),
       F(2027, 5, 1),
       {F(2027, 4, 30)}},
  };
  for (const auto& c : casos) {
    // Starts at a number no case expects, so a call that left total unset would fail, also where
    // nothing is missed.
    std::size_t total = 99;
    // The limit of 100 is above the longest expected list, so here the dates returned and the
    // total must agree. The next test covers a limit that cuts the list.
    const std::vector<TFecha> fechas = FechasPerdidas(c.aviso, c.juzgado, c.hoy, 100, total);
    EXPECT_EQ(fechas, c.esperadas) << c.caso;
    EXPECT_EQ(total, c.esperadas.size()) << c.caso;
  }
}

// The limit shortens the list, not the count. The occurrence on 1 January of year 1 falls on the
// judged day and is left out, so the first missed is 2 January and the last 30 December 9999.
TEST(FechasPerdidas, ListsTheFirstOnesButCountsThemAllEvenOverCenturies) {
  std::size_t total = 0;
  const auto fechas =
      FechasPerdidas(Aviso(1, 1, 1, 1, true, 1, Dias), F(1, 1, 1), F(9999, 12, 31), 3, total);
  EXPECT_EQ(fechas, (std::vector<TFecha>{F(1, 1, 2), F(1, 1, 3), F(1, 1, 4)}));
  // Taking the first missed day from today counts both ends of the missed stretch, since today
  // itself is not missed: 3652057 days.
  EXPECT_EQ(total,
            static_cast<std::size_t>((sys_days{F(9999, 12, 31)} - sys_days{F(1, 1, 2)}).count()));
}

// Lines go by date, not in the order the notices were added, and a repeating notice takes the
// place of its last missed date. That puts Regar, on the 13th, after Pagar on the 12th, although
// its first miss was on the 11th.
TEST(TextoAvisosPerdidos, OneLinePerNoticeUpToTheLimitThenHowManyMore) {
  TObjAvisos avisos;
  avisos.Inicializa(MaxAvisos);
  avisos.Anade(Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar el seguro"));
  avisos.Anade(Aviso(1, 1, 2027, 1, true, 1, Dias, "Regar"));
  avisos.Anade(Aviso(11, 1, 2027, 1, false, 0, 0, "Cita"));
  const TPerdidos perdidos = AvisosPerdidos(avisos, F(2027, 1, 10), F(2027, 1, 14));
  // Three notices, Regar missed on 11, 12 and 13 January: one line, at its last.
  EXPECT_EQ(perdidos.Total, 3u);
  const std::string r(1, SaltoMensaje);
  const std::string cabecera = "Mientras Ostrel no estaba abierto pasó el plazo de 3 avisos:";
  EXPECT_EQ(TextoAvisosPerdidos(perdidos, 10),
            cabecera + r + "11/01/2027  Cita" + r + "12/01/2027  Pagar el seguro" + r +
                "13/01/2027  Regar  (3 veces, hasta esta fecha)");
  // With room for two lines, the closing count is of notices left out, here Regar alone, and not
  // of its three occurrences.
  EXPECT_EQ(TextoAvisosPerdidos(perdidos, 2),
            cabecera + r + "11/01/2027  Cita" + r + "12/01/2027  Pagar el seguro" + r + "y 1 más.");

  // A single notice takes the singular "1 aviso", and one missed only once has no count in
  // brackets after its text.
  TObjAvisos uno;
  uno.Inicializa(MaxAvisos);
  uno.Anade(Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar"));
  EXPECT_EQ(
      TextoAvisosPerdidos(AvisosPerdidos(uno, F(2027, 1, 10), F(2027, 1, 14)), 10),
      "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:" + r + "12/01/2027  Pagar");
}

// A daily notice after a year away is one line, not 365; a last judged day in year 1 counts
// notices in the first line, and the occurrences on each notice's own.
TEST(TextoAvisosPerdidos, ARepeatingNoticeIsOneLineWithHowManyAndTheLast) {
  TObjAvisos avisos;
  avisos.Inicializa(MaxAvisos);
  avisos.Anade(Aviso(1, 1, 2020, 1, true, 1, Dias, "Diario"));
  const TPerdidos perdidos = AvisosPerdidos(avisos, F(2020, 1, 1), F(2021, 1, 1));
  EXPECT_EQ(perdidos.Total, 1u);
  ASSERT_EQ(perdidos.Primeros.size(), 1u);
  EXPECT_EQ(perdidos.Primeros[0].Veces, 365u);  // 2 January to 31 December of a leap year
  EXPECT_EQ(perdidos.Primeros[0].Fecha, F(2020, 12, 31));
  const std::string r(1, SaltoMensaje);
  EXPECT_EQ(TextoAvisosPerdidos(perdidos, 20),
            "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:" + r +
                "31/12/2020  Diario  (365 veces, hasta esta fecha)");

  // A full list with each notice missed: they start on 2 January of year 1, the day after the
  // judged one. Total counts notices, so it stays at 150 however many days have gone by, and 20
  // lines leave 130 for the last one.
  TObjAvisos llena;
  llena.Inicializa(MaxAvisos);
  for (int i = 0; i < MaxAvisos; ++i) llena.Anade(Aviso(2, 1, 1, 1, true, 1, Dias, "Diario"));
  const TPerdidos muchos = AvisosPerdidos(llena, F(1, 1, 1), F(2027, 1, 1));
  EXPECT_EQ(muchos.Total, 150u);
  EXPECT_TRUE(TextoAvisosPerdidos(muchos, 20)
                  .starts_with("Mientras Ostrel no estaba abierto pasó el plazo de 150 avisos:"));
  EXPECT_TRUE(TextoAvisosPerdidos(muchos, 20).ends_with("y 130 más."));
}

// The list as the program and the login check open it, day after day.
class ListaPerdidos : public ::testing::Test {
 protected:
  // Both variables are set so that on either platform the program's own files go to a temporary
  // folder and not to the real user's. The data file is written anew for each test, with no judged
  // day beside it.
  ListaPerdidos() {
    prueba::FijaEntorno("XDG_DATA_HOME", usuario.Ruta());
    prueba::FijaEntorno("LOCALAPPDATA", usuario.Ruta());
    prueba::EscribeBytes(fichero, bytes);
  }
  // As the program opens it, the user seeing what it had to tell; or only looks at it.
  TApertura AbreEl(TFecha dia, TModoLectura modo = TModoLectura::Escritura) {
    // The list lives only for this call, so its hold on the file ends on return and the next
    // AbreEl opens as owner. The day is captured by value and stays fixed for the whole opening.
    TListaAvisos lista([dia] { return dia; });
    TApertura apertura = lista.Abre(fichero, modo);
    // An empty string means no error. This call is what records the day as judged, and only for an
    // opening that may write: after SoloLectura it also returns empty, but the stored day stays as
    // it was.
    EXPECT_EQ(lista.JuicioVisto(), "");
    return apertura;
  }
  // The folders come before fichero because members are built in the order they are declared, and
  // fichero takes its path from carpeta.
  prueba::TCarpetaTemporal carpeta, usuario;
  const std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  const std::string bytes = Bytes(Aviso(12, 1, 2027, 1, false, 0, 0, "Pagar")) +
                            Bytes(Aviso(31, 1, 2027, 1, true, 1, Meses, "Alquiler"));
};

// Both notices have dates before 1 March, but with no stored day there is nothing to count from.
// The opening only sets the day from which later ones will count.
TEST_F(ListaPerdidos, NeverJudgedBeforeNothingIsMissed) {
  EXPECT_FALSE(AbreEl(F(2027, 3, 1)).Perdidos.Hay());
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 3, 1));
}

TEST_F(ListaPerdidos, TheProgramTellsThemOnceAndTheDataFileStaysAsItWas) {
  AbreEl(F(2027, 1, 10));
  // From 10 January to 5 March three occurrences pass, but Total counts the two notices. Alquiler
  // keeps its last date, 28 February, with Veces at 2.
  const TPerdidos perdidos = AbreEl(F(2027, 3, 5)).Perdidos;
  EXPECT_EQ(perdidos.Total, 2u);  // Pagar 12/01, Alquiler 31/01 and 28/02
  ASSERT_EQ(perdidos.Primeros.size(), 2u);
  EXPECT_EQ(perdidos.Primeros[0].Texto, "Pagar");
  EXPECT_EQ(perdidos.Primeros[1].Fecha, F(2027, 2, 28));
  EXPECT_EQ(perdidos.Primeros[1].Veces, 2u);
  EXPECT_FALSE(AbreEl(F(2027, 3, 5)).Perdidos.Hay()) << "told twice";
  EXPECT_EQ(prueba::LeeBytes(fichero), bytes);
  // Beside the data file only the user's day, hidden: the list goes where its state goes.
  std::vector<std::filesystem::path> nombres;
  // The list that AbreEl opened is gone by now, so no lock file is left here either. The names are
  // sorted because a directory is read in no fixed order.
  for (const auto& entrada : std::filesystem::directory_iterator(carpeta.Ruta()))
    nombres.push_back(entrada.path());
  std::sort(nombres.begin(), nombres.end());
  EXPECT_EQ(nombres, (std::vector{FicherosDe(fichero).UltimoJuicio(), fichero}));
}

TEST_F(ListaPerdidos, TheLoginCheckFindsThemAndLeavesThemForTheProgram) {
  AbreEl(F(2027, 1, 10));
  // Neither notice is due on 20 January, as Alquiler's window is the 31st alone. The answer is
  // true only because Pagar was missed on the 12th, and it turns false once the program has told
  // it.
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 1, 20)));
  EXPECT_TRUE(AbreEl(F(2027, 1, 20), TModoLectura::SoloLectura).Perdidos.Hay());
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 1, 10)) << "a look kept its day";
  EXPECT_EQ(AbreEl(F(2027, 1, 20)).Perdidos.Total, 1u);
  EXPECT_FALSE(HayQueAvisar(fichero, F(2027, 1, 20)));
}

#ifndef _WIN32
// Another user of the same list (a shared folder, a stick) has a day of their own beside it.
TEST_F(ListaPerdidos, EachUserHasTheirOwnLastDay) {
  AbreEl(F(2027, 1, 10));
  // The process without privileges needs to read the list and create its own day file in this
  // folder, so both are opened to everyone.
  std::filesystem::permissions(carpeta.Ruta(), std::filesystem::perms::all);
  std::filesystem::permissions(fichero, std::filesystem::perms::all);
  // The other user has no stored day, so nothing is missed for them and 5 March becomes their
  // first. The result tells the failures apart: 1 if they were told of missed notices, 2 if their
  // day was not kept.
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              if (AbreEl(F(2027, 3, 5)).Perdidos.Hay()) return 1;  // another user's day
              return LeeUltimoJuicio(fichero) == F(2027, 3, 5) ? 0 : 2;
            }),
            0);
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 1, 10));
  EXPECT_EQ(AbreEl(F(2027, 3, 5)).Perdidos.Total, 2u);
}
#endif

// Either the clock then or the clock now was wrong: the day is replaced, and what lies between
// is told again rather than never.
TEST_F(ListaPerdidos, AClockSetBackReplacesTheDay) {
  AbreEl(F(2027, 1, 10));
  EXPECT_FALSE(AbreEl(F(2020, 1, 1)).Perdidos.Hay());
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2020, 1, 1));
  // Counting now starts from 1 January 2020, yet only Pagar on 12 January 2027 falls in between,
  // since Alquiler first comes on the 31st.
  EXPECT_EQ(AbreEl(F(2027, 1, 13)).Perdidos.Total, 1u);
}

TEST_F(ListaPerdidos, ADayThatCannotBeReadIsNoDay) {
  // Only a real date followed by one newline, and nothing more, is taken. The second text fails
  // for lack of the newline, the third because February has no 30th, and the last for what follows
  // the newline.
  for (const char* texto : {"", "2027-01-10", "2027-02-30\n", "hola\n", "2027-01-10\nmas"}) {
    prueba::EscribeBytes(FicherosDe(fichero).UltimoJuicio(), texto);
    EXPECT_EQ(LeeUltimoJuicio(fichero), std::nullopt) << texto;
  }
}

TEST_F(ListaPerdidos, ASleepOfDaysWithTheProgramOpenTellsThemAtTheNewDay) {
  TFecha hoy = F(2027, 1, 10);
  // The clock reads hoy by reference, so changing the variable moves the day while the same list
  // stays open.
  TListaAvisos lista([&hoy] { return hoy; });
  EXPECT_FALSE(lista.Abre(fichero).Perdidos.Hay());
  EXPECT_EQ(lista.JuicioVisto(), "");
  hoy = F(2027, 1, 11);
  EXPECT_FALSE(lista.Rejuzga().Perdidos.Hay());
  hoy = F(2027, 2, 3);
  // Rejuzga finds the missed notices but does not store the day. The file still says 10 January,
  // even after the judging on the 11th, so a program that ended here would tell them again at its
  // next start.
  EXPECT_EQ(lista.Rejuzga().Perdidos.Total, 2u);  // 12/01 and 31/01
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 1, 10)) << "kept before the user saw them";
  EXPECT_EQ(lista.JuicioVisto(), "");
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 2, 3));
  // lista still holds the file, so this opening is a second copy. It finds the day just stored,
  // and from 3 February to 3 February nothing is missed.
  EXPECT_FALSE(AbreEl(F(2027, 2, 3)).Perdidos.Hay());
}

}  // namespace

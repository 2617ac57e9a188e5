// Judging notices against a fixed today, and the roll-forward against a pass-by-pass reference.

#include "avisos/evaluacion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "avisos/anade_fila.h"
#include "avisos/errores.h"
#include "avisos/rejilla.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;

namespace {

TFecha F(int ano, unsigned mes, unsigned dia) { return year{ano} / month{mes} / day{dia}; }

// The date exactly as stored: 31 February stays 31 February here, where Leida would turn it into
// the month's last day.
TFecha FechaDe(const TAviso& a) { return F(a.Ano, a.Mes, a.Dia); }

// The reference, written without the code under test: a date as a person reads it (a day
// its month lacks is that month's last day), moved on one interval at a time while it lies
// before today, then judged.
bool Legible(const TAviso& a) {
  // Only the range of each field counts, not whether the month has that day: 31 April is readable
  // and Leida later takes it as 30 April.
  return a.Dia >= 1 && a.Dia <= 31 && a.Mes >= 1 && a.Mes <= 12 && a.Ano >= 1 && a.Ano <= 9999;
}

// The month must already be within 1 to 12. With 31, 2, 2026 the last day is 28, so the smaller of
// the two gives 28 February; in 2028 it gives the 29th.
sys_days Leida(int dia, int mes, int ano) {
  const year_month ym = year{ano} / month{static_cast<unsigned>(mes)};
  const unsigned ultimo = static_cast<unsigned>((ym / last).day());
  return sys_days{ym / day{std::min(static_cast<unsigned>(dia), ultimo)}};
}

// The order of the fields matters, since Referencia fills them by position. When Ilegible is set,
// Estado keeps its default and is not compared.
struct TEsperado {
  bool Ilegible = false;  // TErrorFecha, the record untouched
  TAviso Aviso{};
  TEstadoFila Estado = TEstadoFila::Normal;
};

TEsperado Referencia(const TAviso& original, TFecha hoy) {
  if (!Legible(original)) return {true, original};
  const sys_days h{hoy};
  // An interval of 0 would never move the date and the loop below would not end, so such a notice
  // counts as a one-off, as does one with a unit above 3.
  const bool repite = original.Repetir != 0 && original.Repeticion > 0 && original.Unidad <= 3;
  int dia = original.Dia, mes = original.Mes, ano = original.Ano;
  if (!repite && Leida(dia, mes, ano) < h) return {false, original, TEstadoFila::Caducado};
  const int r = original.Repeticion;
  // The comparison is strict, so a date that lands on today stays there. Each pass adds one
  // interval to the stored day, not to the clamped one: 31 January goes to 31 February, read as
  // the 28th, and then to 31 March.
  while (repite && Leida(dia, mes, ano) < h) {
    if (original.Unidad == 3) {
      ano += r;
    } else if (original.Unidad == 2) {
      mes += r;
      // A loop and not a single subtraction, because an interval can span several years: month 12
      // plus 99 is 111, which takes nine passes to become March nine years later.
      while (mes > 12) {
        mes -= 12;
        ++ano;
      }
    } else {
      // Days and weeks are counted from the date as read, and the result replaces the stored day.
      // From 31 April, read as the 30th, one day more is 1 May.
      const year_month_day nueva{Leida(dia, mes, ano) + days{original.Unidad == 1 ? 7 * r : r}};
      dia = static_cast<int>(static_cast<unsigned>(nueva.day()));
      mes = static_cast<int>(static_cast<unsigned>(nueva.month()));
      ano = static_cast<int>(nueva.year());
    }
    // Tested in each pass, before the loop condition reads the new date. The original is returned
    // because a failed roll-forward must leave no half-moved date in the record.
    if (ano > 9999) return {true, original};  // off the calendar
  }
  // Starts from a copy so that everything but the date stays equal to the original, which the byte
  // comparison in the tests relies on.
  TAviso movido = original;
  movido.Dia = static_cast<std::uint16_t>(dia);
  movido.Mes = static_cast<std::uint16_t>(mes);
  movido.Ano = static_cast<std::uint16_t>(ano);
  const long long distancia = std::llabs((Leida(dia, mes, ano) - h).count());
  // Strictly less: advance 0 is never due, advance 1 is due only on the day itself, and advance 5
  // reaches 4 days ahead.
  return {false, movido,
          distancia < original.Antelacion ? TEstadoFila::EnLimite : TEstadoFila::Normal};
}

// The generated cases have no name, so a failure prints every field that decides the outcome, and
// today, enough to build the same case by hand.
std::string Describe(const TAviso& a, TFecha hoy) {
  return std::to_string(a.Dia) + "/" + std::to_string(a.Mes) + "/" + std::to_string(a.Ano) +
         " repeat " + std::to_string(a.Repetir) + " every " + std::to_string(a.Repeticion) +
         " unit " + std::to_string(a.Unidad) + " advance " + std::to_string(a.Antelacion) + " on " +
         std::to_string(static_cast<int>(hoy.year())) + "-" +
         std::to_string(static_cast<unsigned>(hoy.month())) + "-" +
         std::to_string(static_cast<unsigned>(hoy.day()));
}

struct TCaso {
  const char* que;
  TAviso aviso;
  TFecha hoy;
  TFecha esperada;
  TEstadoFila estado;
};

TEST(EvaluaAviso, JudgesAndRollsForward) {
  const TFecha hoy = F(2026, 12, 22);
  // Many cases come in pairs on either side of a limit. The weekly notice from 13 December goes to
  // the 20th and then the 27th, 5 days ahead: advance 5 leaves it normal, advance 6 makes it due.
  // Every 37 weeks is 259 days, so 2 April 2026 goes to 17 December, still past, and then to 2
  // September 2027, 254 days ahead and just inside advance 255.
  const TCaso casos[] = {
      {"advance 0 is never due", Aviso(22, 12, 2026, 0), hoy, hoy, TEstadoFila::Normal},
      {"today with advance 1 is due", Aviso(22, 12, 2026, 1), hoy, hoy, TEstadoFila::EnLimite},
      {"5 days ahead, advance 5", Aviso(27, 12, 2026, 5), hoy, F(2026, 12, 27),
       TEstadoFila::Normal},
      {"4 days ahead, advance 5", Aviso(26, 12, 2026, 5), hoy, F(2026, 12, 26),
       TEstadoFila::EnLimite},
      {"yesterday, one-off", Aviso(21, 12, 2026, 200), hoy, F(2026, 12, 21), TEstadoFila::Caducado},
      {"repeating, in the future", Aviso(1, 1, 2027, 11, true, 1, 1), hoy, F(2027, 1, 1),
       TEstadoFila::EnLimite},
      {"weekly from 9 days ago, advance 5", Aviso(13, 12, 2026, 5, true, 1, 1), hoy,
       F(2026, 12, 27), TEstadoFila::Normal},
      {"weekly from 9 days ago, advance 6", Aviso(13, 12, 2026, 6, true, 1, 1), hoy,
       F(2026, 12, 27), TEstadoFila::EnLimite},
      {"every 2 months from 15 Nov, on 20 Mar", Aviso(15, 11, 2025, 0, true, 2, 2), F(2026, 3, 20),
       F(2026, 5, 15), TEstadoFila::Normal},
      {"every 10 days from 25 Dec, on 1 Jan", Aviso(25, 12, 2025, 0, true, 10, 0), F(2026, 1, 1),
       F(2026, 1, 4), TEstadoFila::Normal},
      {"yearly from 5 years back lands today", Aviso(10, 6, 2021, 1, true, 1, 3), F(2026, 6, 10),
       F(2026, 6, 10), TEstadoFila::EnLimite},
      {"a past date with interval 0 does not loop", Aviso(1, 1, 2020, 5, true, 0, 0), hoy,
       F(2020, 1, 1), TEstadoFila::Caducado},
      {"an unknown unit does not repeat", Aviso(1, 1, 2020, 5, true, 1, 7), hoy, F(2020, 1, 1),
       TEstadoFila::Caducado},
      {"a future date is judged by distance in both directions", Aviso(1, 2, 2027, 45), hoy,
       F(2027, 2, 1), TEstadoFila::EnLimite},
      {"advance 255, 254 days ahead", Aviso(2, 9, 2027, 255), hoy, F(2027, 9, 2),
       TEstadoFila::EnLimite},
      {"advance 255, 255 days ahead", Aviso(3, 9, 2027, 255), hoy, F(2027, 9, 3),
       TEstadoFila::Normal},
      {"advance 255, rolled every 37 weeks to 254 days ahead", Aviso(2, 4, 2026, 255, true, 37, 1),
       hoy, F(2027, 9, 2), TEstadoFila::EnLimite},
  };
  for (const auto& caso : casos) {
    // A copy, because EvaluaAviso moves the date inside the record it is given; the check after it
    // reads that moved date.
    TAviso aviso = caso.aviso;
    EXPECT_EQ(EvaluaAviso(aviso, caso.hoy), caso.estado) << caso.que;
    EXPECT_EQ(FechaDe(aviso), caso.esperada) << caso.que;
  }
}

// A day its month lacks counts as the month's last day; the record keeps its own day, and the
// row shows the day that counts.
TEST(EvaluaAviso, DayBeyondTheMonthsEndCountsAsItsLastDay) {
  // The day in the record and the day shown are separate expectations, as they differ when the
  // month is too short. For the leap February the record says 31/2/2028 and the row 29/02/2028, 19
  // days after 10 February, so advance 20 makes it due.
  struct {
    const char* que;
    TAviso aviso;
    TFecha hoy;
    int dia, mes, ano;     // the record afterwards
    const char* mostrada;  // what the row shows
    TEstadoFila estado;
  } casos[] = {
      {"monthly 31 Jan in February", Aviso(31, 1, 2026, 5, true, 1, 2), F(2026, 2, 10), 31, 2, 2026,
       "28/02/2026", TEstadoFila::Normal},
      {"monthly 31 Jan in a leap February", Aviso(31, 1, 2028, 20, true, 1, 2), F(2028, 2, 10), 31,
       2, 2028, "29/02/2028", TEstadoFila::EnLimite},
      {"monthly 31st in March keeps 31", Aviso(31, 1, 2026, 0, true, 1, 2), F(2026, 3, 2), 31, 3,
       2026, "31/03/2026", TEstadoFila::Normal},
      {"29 Feb yearly into a common year", Aviso(29, 2, 2024, 3, true, 1, 3), F(2025, 2, 27), 29, 2,
       2025, "28/02/2025", TEstadoFila::EnLimite},
      {"stored 31 April, not past", Aviso(31, 4, 2027, 0), F(2026, 12, 22), 31, 4, 2027,
       "30/04/2027", TEstadoFila::Normal},
      {"daily from 31 April of a past year", Aviso(31, 4, 2026, 0, true, 1, 0), F(2026, 5, 3), 3, 5,
       2026, "03/05/2026", TEstadoFila::Normal},
      {"weekly across a year end", Aviso(28, 12, 2026, 0, true, 1, 1), F(2027, 1, 2), 4, 1, 2027,
       "04/01/2027", TEstadoFila::Normal},
      {"monthly 30th on the last day of February", Aviso(30, 1, 2026, 1, true, 1, 2),
       F(2026, 2, 28), 30, 2, 2026, "28/02/2026", TEstadoFila::EnLimite},
  };
  for (const auto& caso : casos) {
    TAviso aviso = caso.aviso;
    EXPECT_EQ(EvaluaAviso(aviso, caso.hoy), caso.estado) << caso.que;
    EXPECT_EQ(aviso.Dia, caso.dia) << caso.que;
    EXPECT_EQ(aviso.Mes, caso.mes) << caso.que;
    EXPECT_EQ(aviso.Ano, caso.ano) << caso.que;
    TRejilla rejilla;
    // A second copy of the stored notice, since the first has already been moved; the row is thus
    // built from the original date and does its own roll-forward.
    TAviso fila = caso.aviso;
    AnadeFila(rejilla, fila, caso.hoy);
    EXPECT_EQ(rejilla.Texto(0, 1), caso.mostrada) << caso.que;
  }
}

TEST(EvaluaAviso, UnreadableDatesThrowAndLeaveTheRecordAlone) {
  // Day, month and year each fall just outside their range, below and above. The one with year 0
  // repeats daily, and still throws instead of being rolled forward.
  const TAviso casos[] = {Aviso(0, 5, 2026),
                          Aviso(32, 5, 2026),
                          Aviso(1, 0, 2026),
                          Aviso(1, 13, 2026),
                          Aviso(1, 1, 0, 0, true, 1, 0),
                          Aviso(1, 1, 10000),
                          Aviso(0, 0, 0)};
  for (const TAviso& caso : casos) {
    TAviso aviso = caso;
    EXPECT_THROW(EvaluaAviso(aviso, F(2026, 12, 22)), TErrorFecha);
    // Comparing bytes covers the whole record, so a change to any field before the throw would
    // show.
    EXPECT_EQ(prueba::Bytes(aviso), prueba::Bytes(caso));
  }
  // A roll-forward that leaves the calendar: past 31 December 9999.
  const std::pair<TAviso, TFecha> alFinal[] = {
      {Aviso(1, 6, 9998, 0, true, 1, 3), F(9999, 12, 31)},     // yearly: 1 June 10000
      {Aviso(15, 11, 9999, 0, true, 2, 2), F(9999, 12, 20)},   // every 2 months: January 10000
      {Aviso(25, 12, 9999, 0, true, 10, 0), F(9999, 12, 31)},  // every 10 days: 4 January 10000
      {Aviso(31, 12, 9999, 0, true, 1, 1), F(9999, 12, 31)},   // today: stays
  };
  for (const auto& [caso, hoy] : alFinal) {
    TAviso aviso = caso;
    // Picks out the last entry, the only one that is not past: it needs no roll-forward, so it
    // does not throw, and with advance 0 it is normal even today.
    if (caso.Dia == 31 && caso.Unidad == 1) {
      EXPECT_EQ(EvaluaAviso(aviso, hoy), TEstadoFila::Normal);
      continue;
    }
    EXPECT_THROW(EvaluaAviso(aviso, hoy), TErrorFecha) << caso.Dia << "/" << caso.Mes;
    EXPECT_EQ(prueba::Bytes(aviso), prueba::Bytes(caso));
  }
}

// Records of every kind, the dialog's and the damaged ones, against the reference: the record
// afterwards and the state, or the date error with the record untouched.
TEST(EvaluaAviso, RollForwardAndStateMatchThePassByPassReference) {
  std::vector<std::pair<TAviso, TFecha>> casos;
  // Month ends, leap days and year ends.
  const TFecha hoys[] = {F(2026, 12, 22), F(2024, 2, 29), F(2025, 3, 1),  F(2026, 1, 1),
                         F(2026, 12, 31), F(2100, 3, 1),  F(2028, 2, 28), F(2026, 4, 30)};
  for (TFecha hoy : hoys)
    for (int dia : {1, 28, 29, 30, 31})
      for (int mes : {1, 2, 3, 4, 12})
        for (int unidad = 0; unidad < 4; ++unidad)
          for (int r : {1, 2, 3, 7, 12, 99})
            for (int antelacion : {0, 1, 7, 99, 255})
              casos.push_back({Aviso(dia, mes, 2020, antelacion, true, r, unidad), hoy});
  // Then random ones: any advance, repeating or not, odd intervals and units, unreadable
  // days, months and years, and the last years of the calendar.
  std::mt19937 azar(20261222);
  // Both ends are included, hence the + 1. The seed is fixed, so a failing case comes up again
  // when the same build is run again.
  const auto Entre = [&azar](int menor, int mayor) {
    return menor + static_cast<int>(azar() % static_cast<unsigned>(mayor - menor + 1));
  };
  for (int i = 0; i < 25000; ++i) {
    // About one case in ten lies at the end of the calendar, where 10000 is already unreadable and
    // a roll-forward may run past 9999. Of the rest, one in eleven has year 0, unreadable, or year
    // 1, with some two thousand years to cross.
    const bool alFinal = Entre(0, 9) == 0;
    const int ano = alFinal             ? Entre(9990, 10000)
                    : Entre(0, 10) == 0 ? Entre(0, 1)
                                        : Entre(1990, 2030);
    const TFecha hoy = alFinal ? TFecha{sys_days{F(9999, 12, 31)} - days{Entre(0, 400)}}
                               : TFecha{sys_days{F(2000, 1, 1)} + days{Entre(0, 20000)}};
    // Mostly the intervals 1 to 99; now and then the full range of a byte, which brings in 0, the
    // interval that must not repeat.
    const int r = Entre(0, 20) == 0 ? Entre(0, 255) : Entre(1, 99);
    // Days 0 and 32 and months 0 and 13 give unreadable dates at both ends. One notice in five
    // does not repeat, and a few have a unit above 3.
    casos.push_back({Aviso(Entre(0, 32), Entre(0, 13), ano, Entre(0, 255), Entre(0, 4) != 0, r,
                           Entre(0, 20) == 0 ? Entre(4, 255) : Entre(0, 3)),
                     hoy});
  }
  for (const auto& [original, hoy] : casos) {
    const TEsperado esperado = Referencia(original, hoy);
    TAviso aviso = original;
    if (esperado.Ilegible) {
      // ASSERT and not EXPECT, so the run stops at the first mismatch instead of reporting up to
      // 49,000 cases.
      ASSERT_THROW(EvaluaAviso(aviso, hoy), TErrorFecha) << Describe(original, hoy);
      ASSERT_EQ(prueba::Bytes(aviso), prueba::Bytes(original)) << Describe(original, hoy);
      continue;
    }
    ASSERT_EQ(EvaluaAviso(aviso, hoy), esperado.Estado) << Describe(original, hoy);
    ASSERT_EQ(prueba::Bytes(aviso), prueba::Bytes(esperado.Aviso)) << Describe(original, hoy);
  }
}

TEST(EvaluaAviso, ADailyNoticeFromYearOneRollsInOneStep) {
  // Nearly 740,000 days lie between the two dates. With an interval of one day the notice lands
  // exactly on today, at distance 0, so advance 3 makes it due.
  TAviso aviso = Aviso(1, 1, 1, 3, true, 1, 0);
  EXPECT_EQ(EvaluaAviso(aviso, F(2026, 12, 22)), TEstadoFila::EnLimite);
  EXPECT_EQ(FechaDe(aviso), F(2026, 12, 22));
}

}  // namespace

// Judging notices against a fixed today, and the roll-forward against a pass-by-pass reference.

#include "avisos/evaluacion.h"

#include <gtest/gtest.h>

#include <random>

#include "avisos/errores.h"
#include "carpeta_temporal.h"

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;

namespace {

TFecha F(int ano, unsigned mes, unsigned dia) { return year{ano} / month{mes} / day{dia}; }

TFecha FechaDe(const TAviso& a) { return F(a.Ano, a.Mes, a.Dia); }

// One interval at a time, as a person would count it.
void AvanzaUnaVez(TAviso& a) {
  switch (a.Unidad) {
    case 3:
      a.Ano = static_cast<std::uint16_t>(a.Ano + a.Repeticion);
      break;
    case 2:
      a.Mes = static_cast<std::uint16_t>(a.Mes + a.Repeticion);
      while (a.Mes > 12) {
        a.Mes -= 12;
        ++a.Ano;
      }
      break;
    default: {
      const int paso = a.Unidad == 1 ? 7 * a.Repeticion : a.Repeticion;
      const year_month ym = year{a.Ano} / month{a.Mes};
      const unsigned ultimo = static_cast<unsigned>((ym / last).day());
      const TFecha nueva{sys_days{ym / day{std::min<unsigned>(a.Dia, ultimo)}} + days{paso}};
      a.Dia = static_cast<std::uint16_t>(static_cast<unsigned>(nueva.day()));
      a.Mes = static_cast<std::uint16_t>(static_cast<unsigned>(nueva.month()));
      a.Ano = static_cast<std::uint16_t>(static_cast<int>(nueva.year()));
    }
  }
}

TAviso Referencia(TAviso a, TFecha hoy) {
  while (EsPasado(a, hoy)) AvanzaUnaVez(a);
  return a;
}

struct TCaso {
  const char* que;
  TAviso aviso;
  TFecha hoy;
  TFecha esperada;
  TEstadoAviso estado;
};

TEST(EvaluaAviso, JudgesAndRollsForward) {
  const TFecha hoy = F(2026, 12, 22);
  const TCaso casos[] = {
      {"advance 0 is never due", Aviso(22, 12, 2026, 0), hoy, hoy, TEstadoAviso::Normal},
      {"today with advance 1 is due", Aviso(22, 12, 2026, 1), hoy, hoy, TEstadoAviso::EnLimite},
      {"5 days ahead, advance 5", Aviso(27, 12, 2026, 5), hoy, F(2026, 12, 27),
       TEstadoAviso::Normal},
      {"4 days ahead, advance 5", Aviso(26, 12, 2026, 5), hoy, F(2026, 12, 26),
       TEstadoAviso::EnLimite},
      {"yesterday, one-off", Aviso(21, 12, 2026, 200), hoy, F(2026, 12, 21),
       TEstadoAviso::Caducado},
      {"repeating, in the future", Aviso(1, 1, 2027, 11, true, 1, 1), hoy, F(2027, 1, 1),
       TEstadoAviso::EnLimite},
      {"weekly from 9 days ago, advance 5", Aviso(13, 12, 2026, 5, true, 1, 1), hoy,
       F(2026, 12, 27), TEstadoAviso::Normal},
      {"weekly from 9 days ago, advance 6", Aviso(13, 12, 2026, 6, true, 1, 1), hoy,
       F(2026, 12, 27), TEstadoAviso::EnLimite},
      {"every 2 months from 15 Nov, on 20 Mar", Aviso(15, 11, 2025, 0, true, 2, 2), F(2026, 3, 20),
       F(2026, 5, 15), TEstadoAviso::Normal},
      {"every 10 days from 25 Dec, on 1 Jan", Aviso(25, 12, 2025, 0, true, 10, 0), F(2026, 1, 1),
       F(2026, 1, 4), TEstadoAviso::Normal},
      {"yearly from 5 years back lands today", Aviso(10, 6, 2021, 1, true, 1, 3), F(2026, 6, 10),
       F(2026, 6, 10), TEstadoAviso::EnLimite},
      {"a past date with interval 0 does not loop", Aviso(1, 1, 2020, 5, true, 0, 0), hoy,
       F(2020, 1, 1), TEstadoAviso::Caducado},
      {"an unknown unit does not repeat", Aviso(1, 1, 2020, 5, true, 1, 7), hoy, F(2020, 1, 1),
       TEstadoAviso::Caducado},
      {"a future date is judged by distance in both directions", Aviso(1, 2, 2027, 45), hoy,
       F(2027, 2, 1), TEstadoAviso::EnLimite},
  };
  for (const auto& caso : casos) {
    TAviso aviso = caso.aviso;
    EXPECT_EQ(EvaluaAviso(aviso, caso.hoy), caso.estado) << caso.que;
    EXPECT_EQ(FechaDe(aviso), caso.esperada) << caso.que;
  }
}

// A day its month lacks counts as the month's last day; the record keeps its own day.
TEST(EvaluaAviso, DayBeyondTheMonthsEndCountsAsItsLastDay) {
  struct {
    const char* que;
    TAviso aviso;
    TFecha hoy;
    int dia, mes, ano;  // the record afterwards
    TFecha efectiva;    // what the row shows
    TEstadoAviso estado;
  } casos[] = {
      {"monthly 31 Jan in February", Aviso(31, 1, 2026, 5, true, 1, 2), F(2026, 2, 10), 31, 2, 2026,
       F(2026, 2, 28), TEstadoAviso::Normal},
      {"monthly 31 Jan in a leap February", Aviso(31, 1, 2028, 20, true, 1, 2), F(2028, 2, 10), 31,
       2, 2028, F(2028, 2, 29), TEstadoAviso::EnLimite},
      {"monthly 31st in March keeps 31", Aviso(31, 1, 2026, 0, true, 1, 2), F(2026, 3, 2), 31, 3,
       2026, F(2026, 3, 31), TEstadoAviso::Normal},
      {"29 Feb yearly into a common year", Aviso(29, 2, 2024, 3, true, 1, 3), F(2025, 2, 27), 29, 2,
       2025, F(2025, 2, 28), TEstadoAviso::EnLimite},
      {"stored 31 April, not past", Aviso(31, 4, 2027, 0), F(2026, 12, 22), 31, 4, 2027,
       F(2027, 4, 30), TEstadoAviso::Normal},
      {"daily from 31 April of a past year", Aviso(31, 4, 2026, 0, true, 1, 0), F(2026, 5, 3), 3, 5,
       2026, F(2026, 5, 3), TEstadoAviso::Normal},
      {"weekly across a year end", Aviso(28, 12, 2026, 0, true, 1, 1), F(2027, 1, 2), 4, 1, 2027,
       F(2027, 1, 4), TEstadoAviso::Normal},
  };
  for (const auto& caso : casos) {
    TAviso aviso = caso.aviso;
    EXPECT_EQ(EvaluaAviso(aviso, caso.hoy), caso.estado) << caso.que;
    EXPECT_EQ(aviso.Dia, caso.dia) << caso.que;
    EXPECT_EQ(aviso.Mes, caso.mes) << caso.que;
    EXPECT_EQ(aviso.Ano, caso.ano) << caso.que;
    EXPECT_EQ(FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano), caso.efectiva) << caso.que;
  }
}

TEST(EvaluaAviso, UnreadableDatesThrowAndLeaveTheRecordAlone) {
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
    EXPECT_EQ(prueba::Bytes(aviso), prueba::Bytes(caso));
  }
}

TEST(EvaluaAviso, RollForwardMatchesThePassByPassReference) {
  // Month ends, leap days and year ends, then many random records.
  std::vector<std::pair<TAviso, TFecha>> casos;
  const TFecha hoys[] = {F(2026, 12, 22), F(2024, 2, 29), F(2025, 3, 1),  F(2026, 1, 1),
                         F(2026, 12, 31), F(2100, 3, 1),  F(2028, 2, 28), F(2026, 4, 30)};
  const int dias[] = {1, 28, 29, 30, 31};
  for (TFecha hoy : hoys)
    for (int dia : dias)
      for (int mes : {1, 2, 3, 4, 12})
        for (int unidad = 0; unidad < 4; ++unidad)
          for (int r : {1, 2, 3, 7, 12, 99}) {
            TAviso a = Aviso(dia, mes, 2020, 0, true, r, unidad);
            if (FechaDe(a).ok() || unidad >= 2) casos.push_back({a, hoy});
          }
  std::mt19937 azar(20261222);
  for (int i = 0; i < 20000; ++i) {
    const int unidad = static_cast<int>(azar() % 4);
    const int mes = 1 + static_cast<int>(azar() % 12);
    int dia = 1 + static_cast<int>(azar() % 31);
    const int ano = 1990 + static_cast<int>(azar() % 40);
    if (unidad < 2 && !F(ano, static_cast<unsigned>(mes), static_cast<unsigned>(dia)).ok())
      dia = 28;
    const int r = 1 + static_cast<int>(azar() % 99);
    const TFecha hoy{sys_days{F(2000, 1, 1)} + days{azar() % 20000}};
    casos.push_back({Aviso(dia, mes, ano, 0, true, r, unidad), hoy});
  }
  for (const auto& [original, hoy] : casos) {
    TAviso rapido = original;
    EvaluaAviso(rapido, hoy);
    const TAviso esperado = Referencia(original, hoy);
    ASSERT_EQ(prueba::Bytes(rapido), prueba::Bytes(esperado))
        << original.Dia << "/" << original.Mes << "/" << original.Ano << " every "
        << int(original.Repeticion) << " unit " << int(original.Unidad) << " on "
        << static_cast<int>(hoy.year()) << "-" << static_cast<unsigned>(hoy.month()) << "-"
        << static_cast<unsigned>(hoy.day());
  }
}

TEST(EvaluaAviso, ADailyNoticeFromYearOneRollsInOneStep) {
  TAviso aviso = Aviso(1, 1, 1, 3, true, 1, 0);
  EXPECT_EQ(EvaluaAviso(aviso, F(2026, 12, 22)), TEstadoAviso::EnLimite);
  EXPECT_EQ(FechaDe(aviso), F(2026, 12, 22));
}

}  // namespace

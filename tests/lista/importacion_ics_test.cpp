/*
 * Checks how calendar items already parsed into TElementoIcs become notices or refusals through
 * DecideImportacion. The helpers build one item each with a single trait changed, and a table
 * pairs every item with either a fragment of the refusal reason or the record fields expected.
 * Accepted items are read back field by field, so the cases also fix the numbers stored for units,
 * advance and repetition. A second test covers a list that fills up midway, where the order of the
 * refusals matters.
 */
#include "importacion_ics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "avisos/textos.h"
#include "carpeta_temporal.h"

using ostrel::TAlarmaIcs;
using ostrel::TElementoIcs;
using ostrel::TFecha;
using ostrel::TReglaIcs;
using namespace std::chrono;

namespace {

// No rule and no alarm are set, so what comes out is a notice that does not repeat and has advance
// 0.
TElementoIcs Elemento(TFecha fecha, std::string resumen = "Aviso") {
  TElementoIcs elemento;
  elemento.Resumen = std::move(resumen);
  elemento.Fecha = fecha;
  return elemento;
}

// The interval is passed on unchecked so that cases can go outside the accepted range: 255 is
// taken, 0 and 256 are refused.
TReglaIcs Regla(std::string frecuencia, int intervalo = 1) {
  TReglaIcs regla;
  regla.Frecuencia = std::move(frecuencia);
  regla.Intervalo = intervalo;
  return regla;
}

// The table's dia defaults to this same 15, so the two must change together.
constexpr TFecha Dia15{year{2027}, April, day{15}};

}  // namespace

// What a notice cannot hold is refused, with why; the rest comes through as the record says it.
TEST(ImportacionIcs, EachItemANoticeOrARefusalSayingWhy) {
  auto conRegla = [](TReglaIcs regla, TFecha fecha = Dia15) {
    TElementoIcs e = Elemento(fecha);
    e.Regla = std::move(regla);
    return e;
  };
  // The weekly rule would be accepted by itself; the name of one extra part is enough to refuse
  // it, and the reason must quote that name.
  auto conPartes = [&](std::vector<std::string> partes) {
    TReglaIcs regla = Regla("WEEKLY");
    regla.OtrasPartes = std::move(partes);
    return conRegla(regla);
  };
  // Position -1 picks the last listed day that the month has. With 28 to 31 and a start on 30
  // April, the stored day comes back as 31. A start on 29 April does not fit, since the rule would
  // give the 30th, and neither does a list that begins at 29 or a yearly rule for May starting in
  // April.
  auto diasHastaFin = [&](const char* frecuencia, std::vector<int> dias, std::vector<int> meses,
                          TFecha fecha) {
    TReglaIcs regla = Regla(frecuencia);
    regla.DiasDelMes = std::move(dias);
    regla.Meses = std::move(meses);
    regla.Posiciones = {-1};
    return conRegla(regla, fecha);
  };
  // antes counts seconds back from the item's start, and the calendar day it lands on decides the
  // advance. A start at 09:00 less ten hours is 23:00 the day before, one day back, so advance 2;
  // less nine hours is midnight of the day itself, so advance 1. The largest advance is 255,
  // reached 254 days before.
  auto conAlarma = [](long long antes, int segundosDelDia = 0) {
    TElementoIcs e = Elemento(Dia15);
    e.SegundosDelDia = segundosDelDia;
    e.Alarmas.push_back(TAlarmaIcs{antes, {}});
    return e;
  };
  TElementoIcs sinFecha;
  sinFecha.Resumen = "Sin fecha";
  struct {
    TElementoIcs elemento;
    const char* motivo;  // empty: a notice
    // Compared only when motivo is empty. dia is the day stored in the record, which may lie past
    // the item's own date.
    int dia = 15, antelacion = 0, repetir = 0, repeticion = ostrel::RepeticionSinRepetir,
        unidad = 0;
  } const casos[] = {
      {Elemento(Dia15), ""},
      {conRegla(Regla("DAILY", 3)), "", 15, 0, 1, 3, 0},
      {conRegla(Regla("WEEKLY", 255)), "", 15, 0, 1, 255, 1},
      {conRegla(Regla("MONTHLY")), "", 15, 0, 1, 1, 2},
      {conRegla(Regla("YEARLY", 4)), "", 15, 0, 1, 4, 3},
      {conPartes({"BYDAY"}), "BYDAY"},
      {conPartes({"COUNT"}), "COUNT"},
      {conPartes({"UNTIL"}), "UNTIL"},
      {conRegla(Regla("HOURLY")), "no es por días"},
      {conRegla(Regla("DAILY", 256)), "cada 256"},
      {conRegla(Regla("DAILY", 0)), "cada 0"},
      // The export's way of a day past a shorter month's end: the stored day comes back.
      {diasHastaFin("MONTHLY", {28, 29, 30, 31}, {}, TFecha{year{2027}, April, day{30}}), "", 31, 0,
       1, 1, 2},
      {diasHastaFin("YEARLY", {28, 29}, {2}, TFecha{year{2027}, February, day{28}}), "", 29, 0, 1,
       1, 3},
      {diasHastaFin("MONTHLY", {28, 29, 30, 31}, {}, TFecha{year{2027}, April, day{29}}),
       "días del mes"},
      {diasHastaFin("MONTHLY", {29, 30, 31}, {}, TFecha{year{2027}, April, day{30}}),
       "días del mes"},
      {diasHastaFin("YEARLY", {28, 29, 30}, {5}, TFecha{year{2027}, April, day{30}}),
       "días del mes"},
      // The alarm's day: the export writes advance A as A - 1 days before.
      {conAlarma(0), "", 15, 1},
      {conAlarma(4 * 86400), "", 15, 5},
      {conAlarma(254 * 86400), "", 15, 255},
      {conAlarma(255 * 86400), "254 días"},
      {conAlarma(15 * 60), "", 15, 2},              // 23:45 the day before
      {conAlarma(-3600), "", 15, 1},                // an hour into the day itself
      {conAlarma(-86400), "después del día"},       // the next day
      {conAlarma(10 * 3600, 9 * 3600), "", 15, 2},  // 09:00 less ten hours: 23:00 before
      {conAlarma(9 * 3600, 9 * 3600), "", 15, 1},   // midnight of the day itself
      {Elemento(Dia15, std::string(100, 'x')), ""},
      {Elemento(Dia15, std::string(101, 'x')), "101 caracteres"},
      {Elemento(Dia15, "€ ñ à"), ""},
      {Elemento(Dia15, "日本"), "caracteres"},
      {Elemento(Dia15, "dos\nlíneas"), "caracteres"},
      {sinFecha, "no tiene fecha"},
      {Elemento(TFecha{year{10000}, January, day{1}}), "fecha"},
  };
  for (const auto& c : casos) {
    // Each item goes in alone with room for 150, so a refusal can only come from the item itself.
    const auto importacion = ostrel::DecideImportacion({c.elemento}, 150);
    const std::string donde = c.elemento.Resumen + " / " + c.motivo;
    if (*c.motivo) {
      // The assertion has to stop the test here, because the checks below index the first refusal.
      ASSERT_EQ(importacion.Rechazos.size(), 1u) << donde;
      EXPECT_TRUE(importacion.Avisos.empty()) << donde;
      EXPECT_EQ(importacion.Rechazos[0].Resumen, c.elemento.Resumen);
      EXPECT_NE(importacion.Rechazos[0].Motivo.find(c.motivo), std::string::npos)
          << donde << ": " << importacion.Rechazos[0].Motivo;
      continue;
    }
    ASSERT_EQ(importacion.Avisos.size(), 1u)
        << donde << ": " << (importacion.Rechazos.empty() ? "" : importacion.Rechazos[0].Motivo);
    const ostrel::TAviso& a = importacion.Avisos[0];
    EXPECT_EQ(a.Dia, c.dia) << donde;
    EXPECT_EQ(a.Antelacion, c.antelacion) << donde;
    EXPECT_EQ(a.Repetir, c.repetir) << donde;
    EXPECT_EQ(a.Repeticion, c.repeticion) << donde;
    EXPECT_EQ(a.Unidad, c.unidad) << donde;
    // The text must survive the trip into the record's single-byte encoding and back, which "€ ñ
    // à" does.
    EXPECT_EQ(ostrel::TextoDelAviso(a), c.elemento.Resumen) << donde;
    for (const std::uint8_t b : a.Reserva) ASSERT_EQ(b, 0) << donde;
  }
}

// No more than the list has room for: the items past it are each refused, in order.
TEST(ImportacionIcs, ItemsPastTheListsRoomAreRefusedEachInTurn) {
  // The item without a valid date sits after the list is full, to show that it keeps its place
  // among the refusals.
  const std::vector<TElementoIcs> elementos{Elemento(Dia15, "uno"), Elemento(Dia15, "dos"),
                                            Elemento({}, "malo"), Elemento(Dia15, "tres")};
  // The second argument is the room left and the third the list's capacity: "uno" takes the only
  // place, and the other three are refused in input order.
  const auto importacion = ostrel::DecideImportacion(elementos, 1, 150);
  ASSERT_EQ(importacion.Avisos.size(), 1u);
  EXPECT_EQ(ostrel::TextoDelAviso(importacion.Avisos[0]), "uno");
  ASSERT_EQ(importacion.Rechazos.size(), 3u);
  EXPECT_EQ(importacion.Rechazos[0].Resumen, "dos");
  // The reason quotes the capacity, 150, and not the single place that was left.
  EXPECT_NE(importacion.Rechazos[0].Motivo.find("150 avisos"), std::string::npos);
  EXPECT_EQ(importacion.Rechazos[1].Resumen, "malo");
  EXPECT_EQ(importacion.Rechazos[2].Resumen, "tres");
}

// The calendar read by libical: the export read back, and what a calendar from elsewhere says.
#include "lectura_ics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "avisos/errores.h"
#include "avisos/lista_avisos.h"
#include "calendario_ics.h"
#include "carpeta_temporal.h"

using namespace std::chrono;
using prueba::Aviso;

namespace {

// Both lists in the round trip take this as today. The nearest exported date is 11 March 2027, so
// no notice is past when it is inserted.
constexpr ostrel::TFecha Hoy{year{2027}, March, day{10}};

// Works on its own copy. The one-off notices get interval 7 through it because the round trip
// compares whole records, and the interval counts there even when nothing repeats.
ostrel::TAviso ConRepeticion(ostrel::TAviso aviso, int repeticion) {
  aviso.Repeticion = static_cast<std::uint8_t>(repeticion);
  return aviso;
}

// The local zone for one test, put back after it.
class ZonaLocal {
 public:
  explicit ZonaLocal(const char* zona) {
    // The value is copied into FAntes before setenv runs, since the pointer from getenv may stop
    // being valid once the variable changes. tzset then makes the C library take up the new zone.
    if (const char* antes = std::getenv("TZ")) FAntes = antes;
    setenv("TZ", zona, 1);
    tzset();
  }
  ~ZonaLocal() {
    // Runs also when a failed ASSERT leaves the test early, so the tests that follow in the same
    // process do not inherit the zone.
    if (FAntes.empty())
      unsetenv("TZ");
    else
      setenv("TZ", FAntes.c_str(), 1);
    tzset();
  }

 private:
  std::string FAntes;
};

// The closing line is appended straight after `cuerpo`, so the body has to be whole lines, the
// last one ending in CRLF.
std::string Calendario(std::string_view cuerpo) {
  std::string texto = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//prueba//ES\r\n";
  texto += cuerpo;
  return texto + "END:VCALENDAR\r\n";
}

}  // namespace

// A list exported and imported into an empty list gives back the same records, byte for byte:
// each unit, the 31st and a 29 February kept past shorter months, advance 0, 1 and 255,
// texts with accents and the signs the format escapes.
TEST(LecturaIcs, TheExportImportedIntoAnEmptyListGivesBackTheSameRecords) {
  const std::vector<ostrel::TAviso> avisos{
      ConRepeticion(Aviso(20, 3, 2027, 0, false, 0, 0, "Una vez, sin antelación"), 7),
      ConRepeticion(Aviso(21, 3, 2027, 1, false, 0, 0, "Cumpleaños de Begoña; ¿€?"), 7),
      ConRepeticion(Aviso(5, 6, 2027, 255, false, 0, 0, "Antelación 255"), 7),
      Aviso(11, 3, 2027, 2, true, 3, 0, "Cada tres días"),
      Aviso(12, 3, 2027, 7, true, 2, 1, "Cada dos semanas, a\\b"),
      Aviso(31, 3, 2027, 5, true, 1, 2, "El 31 de cada mes"),
      Aviso(31, 4, 2027, 5, true, 1, 2, "El 31 guardado en abril"),
      Aviso(30, 4, 2027, 1, true, 2, 2, "El 30"),
      Aviso(15, 3, 2027, 3, true, 1, 3, "Cada año"),
      Aviso(29, 2, 2028, 10, true, 4, 3, "29 de febrero"),
      Aviso(31, 4, 2027, 0, true, 1, 3, "El 31 de abril, cada año"),
      Aviso(1, 1, 2028, 99, true, 255, 1, "Ñandú, pingüino, façade, œuvre"),
  };
  prueba::TCarpetaTemporal carpeta;
  const ostrel::TReloj reloj = [] { return Hoy; };
  ostrel::TListaAvisos origen(reloj);
  ASSERT_TRUE(origen.Abre(carpeta / "origen.DAT").Cargada);
  for (const auto& aviso : avisos) origen.Inserta(aviso);
  const ostrel::TCalendarioIcs calendario =
      ostrel::CalendarioIcs(origen.Avisos(), "20270310T120000Z");
  const ostrel::TImportacionIcs importacion =
      ostrel::DecideImportacion(ostrel::LeeCalendarioIcs(calendario.Texto), 150);
  // Reported one by one with their reasons, so that a count that differs further down is already
  // explained.
  for (const auto& rechazo : importacion.Rechazos)
    ADD_FAILURE() << rechazo.Resumen << ": " << rechazo.Motivo;
  ostrel::TListaAvisos destino(reloj);
  ASSERT_TRUE(destino.Abre(carpeta / "destino.DAT").Cargada);
  for (const auto& aviso : importacion.Avisos) destino.Inserta(aviso);
  // Fatal on purpose: the loop below uses the same index, counted from 1, in both lists.
  ASSERT_EQ(destino.NumAvisos(), avisos.size());
  for (std::uint16_t i = 1; i <= destino.NumAvisos(); ++i)
    EXPECT_EQ(prueba::Bytes(destino.Avisos().Aviso(i)), prueba::Bytes(origen.Avisos().Aviso(i)))
        << "record " << i << ": " << ostrel::TextoAviso(origen.Avisos().Aviso(i));
  origen.Guarda();
  destino.Guarda();
  EXPECT_EQ(prueba::LeeBytes(carpeta / "destino.DAT"), prueba::LeeBytes(carpeta / "origen.DAT"));
}

// A time counts by the day it falls on where the user is: refused when the zone moves it.
TEST(LecturaIcs, ATimeZoneThatMovesTheDateIsRefusedOneThatDoesNotIsKept) {
  // Must exist before the calendar is read. On 1 April 2027 Madrid is at UTC+2, so 23:00 UTC
  // becomes 01:00 on the 2nd, and 20:00 in New York (UTC-4) becomes 02:00 on the 2nd: both change
  // day. The floating 23:30 names no zone and stays on the 1st.
  const ZonaLocal madrid("Europe/Madrid");
  const auto elementos = ostrel::LeeCalendarioIcs(Calendario(
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20270401T230000Z\r\nSUMMARY:UTC tarde\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20270401T080000Z\r\nSUMMARY:UTC pronto\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT11H\r\nEND:VALARM\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:3\r\nDTSTART;TZID=America/New_York:20270401T200000\r\n"
      "SUMMARY:Nueva York\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:4\r\nDTSTART:20270401T233000\r\nSUMMARY:Flotante\r\nEND:VEVENT\r\n"
      "BEGIN:VTODO\r\nUID:5\r\nDTSTART;VALUE=DATE:20270301\r\nDUE;VALUE=DATE:20270402\r\n"
      "SUMMARY:Tarea\r\nEND:VTODO\r\n"
      "BEGIN:VJOURNAL\r\nUID:6\r\nDTSTART;VALUE=DATE:20270402\r\nEND:VJOURNAL\r\n"));
  // Six components go in and five elements come out: the VJOURNAL yields none. The indexes below
  // rely on this count.
  ASSERT_EQ(elementos.size(), 5u);
  EXPECT_NE(elementos[0].Problemas.at(0).find("otro día"), std::string::npos);
  ASSERT_TRUE(elementos[1].Problemas.empty());
  EXPECT_EQ(elementos[1].Fecha, (ostrel::TFecha{year{2027}, April, day{1}}));
  EXPECT_EQ(elementos[1].SegundosDelDia, 10 * 3600);  // summer time: UTC+2
  ASSERT_EQ(elementos[1].Alarmas.size(), 1u);
  EXPECT_EQ(elementos[1].Alarmas[0].SegundosAntes, 11 * 3600);
  EXPECT_NE(elementos[2].Problemas.at(0).find("otro día"), std::string::npos);
  EXPECT_TRUE(elementos[3].Problemas.empty());
  EXPECT_EQ(elementos[3].Fecha, (ostrel::TFecha{year{2027}, April, day{1}}));
  EXPECT_EQ(elementos[4].Fecha, (ostrel::TFecha{year{2027}, April, day{2}}));  // DUE, not DTSTART
  // The two elements whose day moved are left out, so the first imported notice is elementos[1],
  // the one with the alarm.
  const auto importacion = ostrel::DecideImportacion(elementos, 150);
  ASSERT_EQ(importacion.Avisos.size(), 3u);
  // Eleven hours back from 10:00 on 1 April falls on 31 March, and the advance expected for it is
  // two days, not one.
  EXPECT_EQ(importacion.Avisos[0].Antelacion, 2);  // 23:00 the day before
}

TEST(LecturaIcs, TheRulesPartsANoticeCannotHoldAreNamed) {
  const auto elementos = ostrel::LeeCalendarioIcs(Calendario(
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20270401\r\n"
      "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU;COUNT=4\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:2\r\nDTSTART;VALUE=DATE:20270401\r\n"
      "RRULE:FREQ=MONTHLY;UNTIL=20280101\r\nEXDATE;VALUE=DATE:20270501\r\nEND:VEVENT\r\n"));
  ASSERT_EQ(elementos.size(), 2u);
  ASSERT_TRUE(elementos[0].Regla);
  EXPECT_EQ(elementos[0].Regla->Intervalo, 2);
  // INTERVAL has its own member and is not listed. The names come in the reader's order: the rule
  // text has BYDAY before COUNT.
  EXPECT_EQ(elementos[0].Regla->OtrasPartes, (std::vector<std::string>{"COUNT", "BYDAY"}));
  ASSERT_TRUE(elementos[1].Regla);
  EXPECT_EQ(elementos[1].Regla->OtrasPartes, (std::vector<std::string>{"UNTIL"}));
  // EXDATE is a property beside the rule, not a part of it, so it is looked for among the
  // element's problems.
  EXPECT_NE(elementos[1].Problemas.at(0).find("EXDATE"), std::string::npos);
}

TEST(LecturaIcs, TextThatIsNoCalendarIsAnError) {
  // The last text is a well-formed event with no VCALENDAR around it, which must fail just as the
  // empty text does.
  for (const char* texto : {"", "hola", "BEGIN:VEVENT\r\nEND:VEVENT\r\n"})
    EXPECT_THROW(ostrel::LeeCalendarioIcs(texto), ostrel::TError) << texto;
}

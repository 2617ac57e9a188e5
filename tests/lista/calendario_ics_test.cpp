#include "calendario_ics.h"

#include <gtest/gtest.h>

#include "carpeta_temporal.h"

using ostrel::EscapaTextoIcs;
using ostrel::PliegaLinea;
using ostrel::ReglaRepeticion;
using prueba::Aviso;

// The repetition as the program rolls it: a stored day past a shorter month's end falls on
// that month's last day.
TEST(CalendarioIcs, RepetitionRules) {
  struct {
    ostrel::TAviso aviso;
    const char* regla;
  } const casos[] = {
      {Aviso(10, 1, 2024, 0, true, 3, 0), "FREQ=DAILY;INTERVAL=3"},
      {Aviso(10, 1, 2024, 0, true, 2, 1), "FREQ=WEEKLY;INTERVAL=2"},
      {Aviso(28, 1, 2024, 0, true, 1, 2), "FREQ=MONTHLY;INTERVAL=1"},
      {Aviso(29, 1, 2024, 0, true, 1, 2), "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29;BYSETPOS=-1"},
      {Aviso(30, 1, 2024, 0, true, 1, 2),
       "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;BYSETPOS=-1"},
      {Aviso(31, 1, 2024, 0, true, 2, 2),
       "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
      {Aviso(15, 8, 2024, 0, true, 1, 3), "FREQ=YEARLY;INTERVAL=1"},
      {Aviso(31, 1, 2024, 0, true, 1, 3), "FREQ=YEARLY;INTERVAL=1"},  // every January has it
      {Aviso(29, 2, 2024, 0, true, 4, 3),
       "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
      {Aviso(31, 4, 2023, 0, true, 1, 3),
       "FREQ=YEARLY;INTERVAL=1;BYMONTH=4;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"},
      {Aviso(10, 1, 2024, 0, false, 3, 0), ""},  // does not repeat
      {Aviso(10, 1, 2024, 0, true, 0, 0), ""},   // interval 0: the program never moves it
      {Aviso(10, 1, 2024, 0, true, 1, 4), ""},   // unknown unit: neither
  };
  for (const auto& c : casos)
    EXPECT_EQ(ReglaRepeticion(c.aviso), c.regla) << c.aviso.Dia << "/" << c.aviso.Mes;
}

TEST(CalendarioIcs, TextEscapedAndControlsReplaced) {
  struct {
    const char* texto;
    const char* ics;
  } const casos[] = {
      {"a;b,c\\d", "a\\;b\\,c\\\\d"},
      {"uno\r\ndos\nt\rx", "uno\\ndos\\nt\\nx"},
      {"tab\tok", "tab\tok"},
      {"esc\x1b[0m del\x7f", "esc\xEF\xBF\xBD[0m del\xEF\xBF\xBD"},
      {"dcs\xC2\x90 osc\xC2\x9D", "dcs\xEF\xBF\xBD osc\xEF\xBF\xBD"},
      {"ñandú €", "ñandú €"},
  };
  for (const auto& c : casos) EXPECT_EQ(EscapaTextoIcs(c.texto), c.ics) << c.texto;
}

TEST(CalendarioIcs, LinesFoldAt75OctetsNeverInsideACharacter) {
  EXPECT_EQ(PliegaLinea("SUMMARY:corto"), "SUMMARY:corto\r\n");
  const std::string setenta_y_cinco(75, 'x');
  EXPECT_EQ(PliegaLinea(setenta_y_cinco), setenta_y_cinco + "\r\n");
  EXPECT_EQ(PliegaLinea(setenta_y_cinco + "y"), setenta_y_cinco + "\r\n y\r\n");
  // 74 octets, then a two-octet "ñ" that would end at 76: it goes whole to the next line.
  const std::string setenta_y_cuatro(74, 'x');
  EXPECT_EQ(PliegaLinea(setenta_y_cuatro + "ñ"), setenta_y_cuatro + "\r\n ñ\r\n");
  // Continuation lines hold the space and 74 octets more.
  const std::string largo(75 + 74 + 1, 'z');
  EXPECT_EQ(PliegaLinea(largo),
            std::string(75, 'z') + "\r\n " + std::string(74, 'z') + "\r\n z\r\n");
}

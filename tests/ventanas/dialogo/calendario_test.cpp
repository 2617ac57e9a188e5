/*
 * Drives the calendar through its setters, the mouse and the keyboard, and compares the date it
 * then holds. The fixture shows one real widget. Where the cases are independent, Pon puts the
 * calendar on a known date before each of them; the test of the remembered day runs its steps as
 * one chain instead. The calendar keeps the day last picked apart from the day it shows, so a case
 * that starts without Pon depends on what came before it.
 */
#include "ventanas/dialogo/calendario.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTest>
#include <functional>
#include <string>

#include "avisos/errores.h"
#include "fechas_prueba.h"

namespace {

using namespace std::chrono;
using ostrel::TCalendario;
using ostrel::TFecha;

using prueba::Fecha;
using prueba::Texto;

// The calendar at the size the dialog gives it.
struct Calendario : ::testing::Test {
  TCalendario calendario{Fecha(2023, 10, 15), nullptr};

  Calendario() {
    calendario.resize(186, 105);
    calendario.show();
  }

  // Centre of the cell in column 0..6 and row 0 (weekday names) to 6.
  QPoint Centro(int columna, int fila) const {
    // The widget is a grid of 7 by 7, so a cell's centre lies at an odd number of fourteenths. At
    // 186 by 105, column 2 and row 1 give 5 * 186 / 14 = 66 and 3 * 105 / 14 = 22. Multiplying
    // first keeps the rounding below one pixel.
    return {(2 * columna + 1) * calendario.width() / 14, (2 * fila + 1) * calendario.height() / 14};
  }

  // Starts from day 1, which exists in any month, so the year and month steps cannot meet a
  // missing day; the wanted day goes last, once its own month is shown. Setting the day also
  // replaces the one remembered from an earlier case.
  void Pon(TFecha fecha) {
    calendario.SetDay(1);
    calendario.SetYear(static_cast<int>(fecha.year()));
    calendario.SetMonth(static_cast<int>(unsigned{fecha.month()}));
    calendario.SetDay(static_cast<int>(unsigned{fecha.day()}));
    ASSERT_EQ(calendario.Fecha(), fecha);
  }
};

// Another month or year that lacks the day shows its last day; only a day the month lacks, or a
// year past 9999, is refused.
TEST_F(Calendario, SettersIgnoreNonsenseKeepToTheMonthAndRefuseDaysThatDoNotExist) {
  // The values index the array of setters below, so both must keep the same order.
  enum TParte { Ano, Mes, Dia };
  const struct {
    TFecha antes;
    TParte parte;
    int valor;
    TFecha despues;
    bool falla;
  } casos[] = {
      {Fecha(2024, 1, 31), Mes, 0, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Mes, -3, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Mes, 13, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Mes, 1, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Ano, 0, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Ano, 2024, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Dia, 0, Fecha(2024, 1, 31), false},
      {Fecha(2024, 1, 31), Mes, 3, Fecha(2024, 3, 31), false},
      {Fecha(2024, 1, 31), Ano, 2, Fecha(2, 1, 31), false},
      {Fecha(2024, 1, 31), Dia, 30, Fecha(2024, 1, 30), false},
      {Fecha(2024, 1, 31), Mes, 4, Fecha(2024, 4, 30), false},
      {Fecha(2024, 1, 30), Mes, 2, Fecha(2024, 2, 29), false},
      {Fecha(2024, 1, 29), Mes, 2, Fecha(2024, 2, 29), false},
      {Fecha(2024, 2, 29), Ano, 2025, Fecha(2025, 2, 28), false},
      {Fecha(2024, 2, 29), Ano, 2000, Fecha(2000, 2, 29), false},
      {Fecha(2024, 2, 29), Ano, 1900, Fecha(1900, 2, 28), false},
      {Fecha(2024, 4, 15), Dia, 31, Fecha(2024, 4, 15), true},
      {Fecha(2024, 4, 15), Ano, 10000, Fecha(2024, 4, 15), true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message()
                 << Texto(caso.antes) << " part " << caso.parte << " := " << caso.valor);
    Pon(caso.antes);
    const std::function<void()> cambia[] = {[&] { calendario.SetYear(caso.valor); },
                                            [&] { calendario.SetMonth(caso.valor); },
                                            [&] { calendario.SetDay(caso.valor); }};
    if (caso.falla) {
      // Caught by hand because the message is compared as well as the type.
      try {
        cambia[caso.parte]();
        ADD_FAILURE() << "no date error";
      } catch (const ostrel::TErrorFecha& error) {
        EXPECT_STREQ(error.what(), "Invalid argument to date encode");
      }
    } else {
      EXPECT_NO_THROW(cambia[caso.parte]());
    }
    // This holds after a refusal too: day 31 on 15 April 2024 throws and leaves 15 April.
    EXPECT_EQ(calendario.Fecha(), caso.despues);
    EXPECT_EQ(calendario.Year(), static_cast<int>(caso.despues.year()));
    EXPECT_EQ(calendario.Month(), static_cast<int>(unsigned{caso.despues.month()}));
    EXPECT_EQ(calendario.Day(), static_cast<int>(unsigned{caso.despues.day()}));
  }
}

// The day picked comes back in a month that has it: 31 January, April, May gives 31 May.
TEST_F(Calendario, TheDayPickedComesBackInAMonthThatHasIt) {
  enum TParte { Ano, Mes, Dia };
  const struct {
    TParte parte;
    int valor;
    TFecha fecha;
  } pasos[] = {{Mes, 4, Fecha(2024, 4, 30)},    {Mes, 5, Fecha(2024, 5, 31)},
               {Mes, 2, Fecha(2024, 2, 29)},    {Ano, 2025, Fecha(2025, 2, 28)},
               {Ano, 2028, Fecha(2028, 2, 29)}, {Mes, 12, Fecha(2028, 12, 31)},
               {Dia, 15, Fecha(2028, 12, 15)},  {Mes, 2, Fecha(2028, 2, 15)},
               {Mes, 3, Fecha(2028, 3, 15)}};
  // Set once, not per step, since the remembered day has to carry over. 31 January shows as 30
  // April and comes back as 31 May. Picking the 15th replaces the remembered 31, so February and
  // March of 2028 then show the 15th.
  Pon(Fecha(2024, 1, 31));
  for (const auto& paso : pasos) {
    SCOPED_TRACE(testing::Message() << "part " << paso.parte << " := " << paso.valor);
    if (paso.parte == Ano) calendario.SetYear(paso.valor);
    if (paso.parte == Mes) calendario.SetMonth(paso.valor);
    if (paso.parte == Dia) calendario.SetDay(paso.valor);
    EXPECT_EQ(calendario.Fecha(), paso.fecha);
  }
}

TEST_F(Calendario, WeeksStartOnMondayUnderSpanishShortNamesWhateverTheLocale) {
  // A default-constructed QLocale is a copy of the current default, which holds for the whole
  // process and has to be put back for the tests that follow.
  const QLocale antes;
  for (const QLocale::Language idioma : {QLocale::English, QLocale::German, QLocale::Spanish}) {
    QLocale::setDefault(QLocale(idioma));
    QStringList nombres;
    for (int columna = 0; columna < 7; ++columna) nombres << TCalendario::Cabecera(columna);
    EXPECT_EQ(nombres.join(QLatin1Char(' ')), QStringLiteral("lun mar mié jue vie sáb dom"))
        << QLocale::languageToString(idioma).toStdString();
  }
  QLocale::setDefault(antes);
}

TEST_F(Calendario, ClickPicksADayOfTheMonthAndNothingElse) {
  // October 2023 begins on a Sunday and its 31st falls on a Tuesday of the sixth row.
  const struct {
    TFecha mes;
    int columna, fila;
    unsigned dia;  // 15 (unchanged) for a cell that holds no day
  } casos[] = {
      {Fecha(2023, 10, 15), 6, 1, 1},  {Fecha(2023, 10, 15), 0, 1, 15},
      {Fecha(2023, 10, 15), 5, 1, 15}, {Fecha(2023, 10, 15), 0, 2, 2},
      {Fecha(2023, 10, 15), 1, 6, 31}, {Fecha(2023, 10, 15), 2, 6, 15},
      {Fecha(2023, 10, 15), 3, 0, 15}, {Fecha(2024, 1, 15), 0, 1, 1},
      {Fecha(2024, 1, 15), 2, 5, 31},  {Fecha(2024, 1, 15), 3, 5, 15},
      {Fecha(2021, 2, 15), 0, 1, 1},   {Fecha(2021, 2, 15), 6, 4, 28},
      {Fecha(2021, 2, 15), 0, 5, 15},
  };
  // January 2024 begins on a Monday, so row 5 starts with the 29th: column 2 is the 31st and
  // column 3 is empty. February 2021 fills exactly four rows, with the 28th in column 6 of row 4
  // and nothing in row 5.
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message()
                 << Texto(caso.mes) << " cell " << caso.columna << "," << caso.fila);
    Pon(caso.mes);
    QTest::mouseClick(&calendario, Qt::LeftButton, {}, Centro(caso.columna, caso.fila));
    EXPECT_EQ(calendario.Fecha(), caso.mes.year() / caso.mes.month() / day{caso.dia});
  }
}

// Left and Right stop at the edge of the week as well as of the month: 2 October 2023 is a Monday,
// so Left stays there, and Right stays on Sunday the 8th. Down adds 7 only if that day exists: 24
// gives 31, while 25 stays.
TEST_F(Calendario, ArrowsMoveWithinTheMonthAndOtherKeysLeaveIt) {
  const struct {
    TFecha antes;
    Qt::Key tecla;
    unsigned dia;
  } casos[] = {
      // October 2023: the 1st is a Sunday (last column), the 18th a Wednesday, the 31st a Tuesday.
      {Fecha(2023, 10, 18), Qt::Key_Left, 17},   {Fecha(2023, 10, 18), Qt::Key_Right, 19},
      {Fecha(2023, 10, 18), Qt::Key_Up, 11},     {Fecha(2023, 10, 18), Qt::Key_Down, 25},
      {Fecha(2023, 10, 1), Qt::Key_Right, 1},    {Fecha(2023, 10, 1), Qt::Key_Left, 1},
      {Fecha(2023, 10, 1), Qt::Key_Up, 1},       {Fecha(2023, 10, 2), Qt::Key_Left, 2},
      {Fecha(2023, 10, 8), Qt::Key_Right, 8},    {Fecha(2023, 10, 15), Qt::Key_Right, 15},
      {Fecha(2023, 10, 31), Qt::Key_Right, 31},  {Fecha(2023, 10, 31), Qt::Key_Down, 31},
      {Fecha(2023, 10, 25), Qt::Key_Down, 25},   {Fecha(2023, 10, 24), Qt::Key_Down, 31},
      {Fecha(2023, 10, 15), Qt::Key_PageUp, 15}, {Fecha(2023, 10, 15), Qt::Key_PageDown, 15},
      {Fecha(2023, 10, 15), Qt::Key_Home, 15},   {Fecha(2023, 10, 15), Qt::Key_End, 15},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message() << Texto(caso.antes) << " key " << caso.tecla);
    Pon(caso.antes);
    QTest::keyClick(&calendario, caso.tecla);
    EXPECT_EQ(calendario.Fecha(), caso.antes.year() / caso.antes.month() / day{caso.dia});
  }
  Pon(Fecha(2023, 10, 15));
  QTest::keyClick(&calendario, Qt::Key_PageUp, Qt::ControlModifier);
  QTest::keyClick(&calendario, Qt::Key_Right, Qt::ControlModifier);
  // Only the month is compared: whether Control with an arrow moves the day is left open.
  EXPECT_EQ(calendario.Fecha().month(), October);
}

}  // namespace

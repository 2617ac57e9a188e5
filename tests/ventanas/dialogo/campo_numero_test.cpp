/*
 * Types into the number field with real key events and checks two things that can differ: the
 * text, which may be outside 2000..2050 while it is edited, and the value read from it. Stepping,
 * SetValue and leaving the field are what bring a number back into range. The second line edit is
 * there to take the focus.
 */
#include "ventanas/dialogo/campo_numero.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ventanas/comun/pitido.h"

namespace {

using ostrel::TCampoNumero;

// A year field and a neighbour to move the focus to.
struct CampoNumero : ::testing::Test {
  // Declared first because the initialisers of the other two use it; as their parent it also
  // deletes them.
  QWidget ventana;
  TCampoNumero* campo = new TCampoNumero(2000, 2050, &ventana);
  QLineEdit* vecino = new QLineEdit(&ventana);

  CampoNumero() {
    auto* disposicion = new QVBoxLayout(&ventana);
    disposicion->addWidget(campo);
    disposicion->addWidget(vecino);
    ventana.show();
    ventana.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    campo->setFocus(Qt::TabFocusReason);
  }

  // The closing assert catches a refused key, so texto may hold only characters the field accepts.
  void Escribe(const QString& texto) {
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, texto);
    ASSERT_EQ(campo->text(), texto);
  }
};

// Value does not clamp: "1999" reads 1999 and "7" reads 7. Text that is no whole number, or is too
// big as "99999999999" is, reads as the minimum, 2000.
TEST_F(CampoNumero, ValueReadsTheTextAsTyped) {
  const struct {
    const char* texto;
    int valor;
  } casos[] = {{"2031", 2031}, {"1999", 1999}, {"2051", 2051},       {"7", 7},
               {"-3", -3},     {"+12", 12},    {"", 2000},           {"-", 2000},
               {"20,5", 2000}, {"2+1", 2000},  {"99999999999", 2000}};
  for (const auto& caso : casos) {
    Escribe(QString::fromUtf8(caso.texto));
    EXPECT_EQ(campo->Value(), caso.valor) << caso.texto;
  }
}

TEST_F(CampoNumero, RefusesOtherPrintableKeysAndEnterWithABeep) {
  Escribe("20");
  const auto pitidos = ostrel::PitidosDados();
  // Five refused characters, the space among them, and the two Enter keys below make 7 beeps.
  QTest::keyClicks(campo, "a Z.*");
  QTest::keyClick(campo, Qt::Key_Return);
  QTest::keyClick(campo, Qt::Key_Enter);
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 7u);
  EXPECT_EQ(campo->text(), "20");
  QTest::keyClicks(campo, "+-,9");  // the decimal separator of the Spanish locale is ","
  EXPECT_EQ(campo->text(), "20+-,9");
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 7u);
}

// The first Up is one change and the second none. Backspace and the 1 turn 2050 into 205 and 2051,
// two more, and SetValue(1) writes 2000, the fourth.
TEST_F(CampoNumero, EveryKeystrokeStepAndRewriteFiresTheChange) {
  Escribe("2049");
  QSignalSpy cambios(campo, &QLineEdit::textChanged);
  QTest::keyClick(campo, Qt::Key_Up);
  QTest::keyClick(campo, Qt::Key_Up);  // at the bound: nothing to rewrite
  EXPECT_EQ(campo->text(), "2050");
  EXPECT_EQ(cambios.count(), 1);
  QTest::keyClick(campo, Qt::Key_Backspace);
  QTest::keyClick(campo, Qt::Key_1);
  EXPECT_EQ(cambios.count(), 3);
  campo->SetValue(1);
  EXPECT_EQ(campo->text(), "2000");
  EXPECT_EQ(cambios.count(), 4);
}

// The step counts from the value, then the result is clamped: empty text reads 2000, so Up gives
// 2001; 2060 less one is still too high and gives 2050. Up from 2147483647, the largest int, must
// also end at 2050.
TEST_F(CampoNumero, ArrowsAndButtonsStepWithinTheRange) {
  const struct {
    const char* antes;
    Qt::Key tecla;
    const char* despues;
  } casos[] = {{"2050", Qt::Key_Up, "2050"},   {"2000", Qt::Key_Down, "2000"},
               {"2030", Qt::Key_Up, "2031"},   {"2030", Qt::Key_Down, "2029"},
               {"1999", Qt::Key_Up, "2000"},   {"1500", Qt::Key_Down, "2000"},
               {"", Qt::Key_Up, "2001"},       {"abc", Qt::Key_Down, "2000"},
               {"2060", Qt::Key_Down, "2050"}, {"2147483647", Qt::Key_Up, "2050"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.antes);
    // setText goes round the key filter, which would refuse "abc".
    campo->setText(QString::fromUtf8(caso.antes));
    QTest::keyClick(campo, caso.tecla);
    EXPECT_EQ(campo->text(), caso.despues);
    campo->setText(QString::fromUtf8(caso.antes));
    QTest::mouseClick(caso.tecla == Qt::Key_Up ? campo->btnArriba() : campo->btnAbajo(),
                      Qt::LeftButton);
    EXPECT_EQ(campo->text(), caso.despues);
  }
}

// Text that is not a whole number is left as typed: "" and "20,5" come out unchanged.
TEST_F(CampoNumero, LeavingPutsAnOutOfRangeValueOnTheNearestBound) {
  const struct {
    const char* tecleado;
    const char* alSalir;
  } casos[] = {{"1999", "2000"}, {"2051", "2050"}, {"-5", "2000"}, {"2031", "2031"},
               {"", ""},         {"20,5", "20,5"}, {"0", "2000"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tecleado);
    Escribe(QString::fromUtf8(caso.tecleado));
    QTest::keyClick(campo, Qt::Key_Tab);
    ASSERT_TRUE(vecino->hasFocus());
    EXPECT_EQ(campo->text(), caso.alSalir);
    // Without the focus back here, the next Tab would not be leaving the field.
    campo->setFocus(Qt::TabFocusReason);
  }
}

TEST_F(CampoNumero, SetValueClampsAndRewrites) {
  const struct {
    int valor;
    const char* texto;
  } casos[] = {{2031, "2031"}, {1999, "2000"}, {2051, "2050"}, {-1, "2000"}, {2000, "2000"}};
  for (const auto& caso : casos) {
    campo->SetValue(caso.valor);
    EXPECT_EQ(campo->text(), caso.texto) << caso.valor;
  }
}

}  // namespace

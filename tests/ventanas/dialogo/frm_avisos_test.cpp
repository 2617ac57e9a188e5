/*
 * Drives the notice dialog with key and mouse events and checks what its controls, its result and
 * the notice it builds then hold. Most tests go through the Dialogo fixture: Abre shows the dialog
 * without blocking, for tests that send events from outside, while Crea followed by Ejecuta runs
 * it through exec(), with the test's own steps running inside it until they close it. The last
 * tests also build dialogs directly on an existing notice. Controls are looked up by type and
 * object name, so both are part of what is tested. Beeps are counted in a running total, so tests
 * compare differences.
 */
#include "ventanas/dialogo/frm_avisos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <string>

#include "aviso_prueba.h"
#include "controles.h"
#include "espera.h"
#include "fechas_prueba.h"
#include "modal.h"
#include "ventanas/comun/pitido.h"
#include "ventanas/dialogo/calendario.h"
#include "ventanas/dialogo/campo_numero.h"
#include "ventanas/dialogo/lista_desplegable.h"

namespace {

using namespace std::chrono;
using ostrel::TFecha;
using ostrel::TfrmAvisos;

using prueba::Control;
using prueba::Fecha;
using prueba::Texto;

// In the order of the month list, so the entry for month m is at index m - 1.
const char* const Meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The focus may sit in a child of the control, such as the line edit inside the month list, so a
// descendant counts too. With no focus widget at all the answer is false.
bool TieneFoco(QWidget* control) {
  QWidget* foco = QApplication::focusWidget();
  return foco && (foco == control || control->isAncestorOf(foco));
}

// Types characters one key event each, beyond Latin-1 too (QTest::keyClicks stops there).
void Teclea(QWidget* destino, const QString& texto) {
  // Splitting by code point keeps a character beyond the basic plane, such as an emoji, in one
  // event; walking the QString would send its two surrogates separately and change the number of
  // beeps counted.
  for (const uint caracter : texto.toUcs4()) {
    // toUcs4 gives uint values while fromUcs4 takes char32_t, hence the cast; the length of 1 is
    // needed because a single value has no terminator after it.
    const QString uno = QString::fromUcs4(reinterpret_cast<const char32_t*>(&caracter), 1);
    // No key code fits every character, so the event carries Key_unknown and the receiver has only
    // its text to go by.
    QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, uno, Qt::NoModifier);
  }
}

// Runs `accion`, which must open no box: one that opens all the same fails the test and is
// closed, so that a fault cannot leave the test waiting forever.
void SinCaja(const std::function<void()>& accion) {
  // Inside Ejecuta the dialog under test is itself the active modal widget, so it is noted first
  // and not taken for an unexpected box.
  const QPointer<QWidget> antes = QApplication::activeModalWidget();
  QTimer vigia;
  // A box that blocks `accion` runs its own event loop, and the timer fires from there. It keeps
  // repeating, so a second box opened after the first is closed gets reported and closed as well.
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* activo = QApplication::activeModalWidget();
    if (activo && activo != antes) {
      ADD_FAILURE() << "unexpected box: " << prueba::TextoDeCaja(activo).toStdString();
      activo->close();
    }
  });
  // Must start before `accion`, which does not return while a box is open.
  vigia.start(50);
  accion();
}

// The calendar cell of column 0..6 and row 0 (weekday names) to 6, in its own coordinates.
QPoint Celda(QWidget* calendario, int columna, int fila) {
  // The middle of the cell, in a grid of 7 by 7: an odd number of fourteenths of each side. In a
  // calendar of 186 x 105, column 0 of row 1 gives x = 186 / 14 = 13 and y = 3 * 105 / 14 = 22.
  return {(2 * columna + 1) * calendario->width() / 14, (2 * fila + 1) * calendario->height() / 14};
}

// Holds the owner window and the dialog under test. The order of the members matters: `frm` is
// declared last and so destroyed first, while its parent is still alive. The other way round the
// parent would delete its child and the unique_ptr would delete it again.
struct Dialogo : ::testing::Test {
  QWidget propietario;
  std::unique_ptr<TfrmAvisos> frm;

  // A fixed place and size give the centring test a known centre to compare with; the owner stays
  // hidden unless a test shows it.
  Dialogo() { propietario.setGeometry(100, 80, 600, 450); }

  // A dialog that is created, and for the tests that drive it without exec(), shown.
  void Crea(TFecha hoy) {
    // The dialog asks a function for today's date, so a test can fix the day. Calling this again
    // replaces the dialog, which gives each case of a loop untouched fields.
    frm = std::make_unique<TfrmAvisos>([hoy] { return hoy; }, &propietario);
  }
  void Abre(TFecha hoy) {
    Crea(hoy);
    frm->show();
    frm->activateWindow();
    // QApplication::focusWidget() is null until one of the program's windows is active, and both
    // Tab and TieneFoco depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }

  // Runs the dialog as the insert command does; `persona` works in it and must close it.
  int Ejecuta(const std::function<void(QWidget*)>& persona) {
    // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a run in which exec() never gave
    // a result matches no expectation.
    int resultado = -1;
    // exec() blocks until the dialog closes, so `persona` has to work while it is running. What it
    // captures by reference stays valid, as this call returns only after exec() does.
    prueba::ConModal([&] { resultado = frm->exec(); }, persona);
    return resultado;
  }

  // Sends the key to whatever has the focus now, as the keyboard would, so the dialog must be
  // active and some control must hold the focus.
  void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

// Opens the dialog on days chosen for their place in the month or the week, and checks that the
// three date controls agree on the day and that the other fields hold their defaults whatever the
// date.
TEST_F(Dialogo, OpensOnTodayWithTheDefaults) {
  const TFecha dias[] = {
      Fecha(2024, 2, 29),   // leap day
      Fecha(2025, 1, 31),   // a 31st
      Fecha(2026, 1, 1),    // New Year's Day
      Fecha(2023, 10, 1),   // a month that begins on a Sunday
      Fecha(2024, 12, 31),  // the last day of a year, a Tuesday
      Fecha(2004, 3, 1),    // the layout's own year and month
      Fecha(2050, 6, 30),   // the last year of the field
  };
  for (const TFecha hoy : dias) {
    SCOPED_TRACE(Texto(hoy));
    // Each round builds a new dialog, so the click on the 1st at the end of one round does not
    // reach the next.
    Abre(hoy);
    const int mes = static_cast<int>(unsigned{hoy.month()});
    EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), hoy);
    EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->currentText(), Meses[mes - 1]);
    EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->ItemIndex(), mes - 1);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(),
              QString::number(int{hoy.year()}));
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->text(), "5");
    EXPECT_TRUE(Control<QCheckBox>(*frm, "chkRepetir")->isChecked());
    EXPECT_TRUE(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->isEnabled());
    EXPECT_TRUE(Control<QListWidget>(*frm, "listaRepeticion")->isEnabled());
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->text(), "7");
    EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->currentRow(), 0);
    EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->currentItem()->text(), "Días");
    EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), "");
    // The month list has the focus from the start; the tests that press Tab once to reach the year
    // count on it.
    EXPECT_TRUE(TieneFoco(Control<ostrel::TListaDesplegable>(*frm, "editMes")));

    // The 1st stands in its weekday's column (Monday first) of the first day row.
    const int columna =
        static_cast<int>(weekday{sys_days{hoy.year() / hoy.month() / 1}}.iso_encoding()) - 1;
    // iso_encoding runs from 1 for Monday to 7 for Sunday, so taking 1 away gives the column.
    // October 2023 begins on a Sunday: 7 - 1 = 6, the last column.
    QTest::mouseClick(Control<ostrel::TCalendario>(*frm, "Calendario"), Qt::LeftButton, {},
                      Celda(Control<ostrel::TCalendario>(*frm, "Calendario"), columna, 1));
    EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Day(), 1);
    // The cell to the left of the 1st belongs to no day of the month, and a click there must leave
    // day 1 chosen. March 2004 begins on a Monday, in column 0, and has no such cell.
    if (columna > 0) {
      QTest::mouseClick(Control<ostrel::TCalendario>(*frm, "Calendario"), Qt::LeftButton, {},
                        Celda(Control<ostrel::TCalendario>(*frm, "Calendario"), columna - 1, 1));
      EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Day(), 1);
    }
  }
}

// Pins the fixed layout: frame, geometry, captions, list entries and the ranges of the number
// fields. A change to any of these in the dialog has to be made here too.
TEST_F(Dialogo, ControlsStandWhereTheLayoutPutsThem) {
  Abre(Fecha(2025, 6, 15));
  EXPECT_EQ(frm->windowTitle(), "Aviso");
  EXPECT_EQ(frm->size(), QSize(442, 303));
  // Equal minimum and maximum sizes mean the window cannot be resized, which is what keeps the
  // fixed positions below valid.
  EXPECT_EQ(frm->minimumSize(), frm->maximumSize());
  const Qt::WindowFlags marco = frm->windowFlags();
  EXPECT_TRUE(marco & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(marco & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowContextHelpButtonHint));

  // Positions are relative to the dialog, as x, y, width, height. A null `texto` marks a control
  // without a caption to compare.
  const struct {
    QWidget* control;
    const char* nombre;
    QRect sitio;
    const char* texto;
  } controles[] = {
      {Control<QLabel>(*frm, "lblFecha"), "lblFecha", {16, 12, 81, 17}, "Fecha del aviso:"},
      {Control<ostrel::TListaDesplegable>(*frm, "editMes"), "editMes", {104, 10, 113, 21}, nullptr},
      {Control<ostrel::TCampoNumero>(*frm, "editAno"), "editAno", {240, 10, 50, 22}, nullptr},
      {Control<ostrel::TCalendario>(*frm, "Calendario"),
       "Calendario",
       {104, 32, 186, 105},
       nullptr},
      {Control<QLabel>(*frm, "lblAntelacion"), "lblAntelacion", {16, 163, 57, 17}, "Antelación:"},
      {Control<ostrel::TCampoNumero>(*frm, "editDias"), "editDias", {72, 160, 41, 22}, nullptr},
      {Control<QLabel>(*frm, "lblDias"), "lblDias", {115, 163, 33, 17}, "días."},
      {Control<QCheckBox>(*frm, "chkRepetir"),
       "chkRepetir",
       {16, 200, 129, 25},
       "Repetir el aviso cada:"},
      {Control<ostrel::TCampoNumero>(*frm, "editRepeticion"),
       "editRepeticion",
       {144, 202, 41, 22},
       nullptr},
      {Control<QListWidget>(*frm, "listaRepeticion"),
       "listaRepeticion",
       {190, 184, 67, 57},
       nullptr},
      {Control<QPushButton>(*frm, "btnAceptar"), "btnAceptar", {320, 88, 100, 25}, "Aceptar"},
      {Control<QPushButton>(*frm, "btnCancelar"), "btnCancelar", {320, 136, 100, 25}, "Cancelar"},
      {Control<QLabel>(*frm, "lblAviso"), "lblAviso", {16, 250, 89, 17}, "Texto del aviso:"},
      {Control<QLineEdit>(*frm, "editAviso"), "editAviso", {16, 272, 417, 21}, nullptr},
  };
  for (const auto& c : controles) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(c.control->objectName(), c.nombre);
    EXPECT_EQ(c.control->geometry(), c.sitio);
    if (!c.texto) continue;
    // Labels and buttons share no text() in a common base, so the control is tried as both. Rows
    // with a caption are labels, push buttons or the check box, and the last two are
    // QAbstractButton, so one of the casts succeeds.
    const auto* etiqueta = qobject_cast<QLabel*>(c.control);
    const auto* boton = qobject_cast<QAbstractButton*>(c.control);
    EXPECT_EQ(etiqueta ? etiqueta->text() : boton->text(), c.texto);
  }

  QStringList meses;
  for (int i = 0; i < Control<ostrel::TListaDesplegable>(*frm, "editMes")->count(); ++i)
    meses << Control<ostrel::TListaDesplegable>(*frm, "editMes")->itemText(i);
  // Joined into one string, a single comparison covers the names, their number and their order.
  EXPECT_EQ(meses.join(' '),
            "Enero Febrero Marzo Abril Mayo Junio Julio Agosto Septiembre "
            "Octubre Noviembre Diciembre");
  // These bounds are what the typing, arrow and out-of-range tests run into: 2000 to 2050 for the
  // year, 0 to 99 for the advance, 1 to 99 for the interval.
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->MinValue(), 2000);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->MaxValue(), 2050);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->MinValue(), 0);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->MaxValue(), 99);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->MinValue(), 1);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->MaxValue(), 99);
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->maxLength(), 100);
  EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->selectionMode(),
            QAbstractItemView::SingleSelection);
  // Fatal on purpose: the loop below dereferences item(i), which is null past the end of the list.
  ASSERT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->count(), 4);
  const char* const unidades[] = {"Días", "Semanas", "Meses", "Años"};
  for (int i = 0; i < 4; ++i) {
    // visualItemRect is in viewport coordinates, so containment in the viewport's rectangle means
    // the entry can be read whole without scrolling.
    QListWidgetItem* entrada = Control<QListWidget>(*frm, "listaRepeticion")->item(i);
    EXPECT_EQ(entrada->text(), unidades[i]);
    EXPECT_TRUE(
        Control<QListWidget>(*frm, "listaRepeticion")
            ->viewport()
            ->rect()
            .contains(Control<QListWidget>(*frm, "listaRepeticion")->visualItemRect(entrada)))
        << unidades[i] << " is not fully visible";
  }
  // A click on a unit chooses it.
  QTest::mouseClick(Control<QListWidget>(*frm, "listaRepeticion")->viewport(), Qt::LeftButton, {},
                    Control<QListWidget>(*frm, "listaRepeticion")
                        ->visualItemRect(Control<QListWidget>(*frm, "listaRepeticion")->item(3))
                        .center());
  EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->currentRow(), 3);
}

// The list begins with the second control because the focus starts in the month list. Ten Tabs go
// through all ten controls, and the last one returns to the month.
TEST_F(Dialogo, TabVisitsTheControlsInOrderAndComesBack) {
  Abre(Fecha(2025, 6, 15));
  QWidget* orden[] = {Control<ostrel::TCampoNumero>(*frm, "editAno"),
                      Control<ostrel::TCalendario>(*frm, "Calendario"),
                      Control<ostrel::TCampoNumero>(*frm, "editDias"),
                      Control<QCheckBox>(*frm, "chkRepetir"),
                      Control<ostrel::TCampoNumero>(*frm, "editRepeticion"),
                      Control<QListWidget>(*frm, "listaRepeticion"),
                      Control<QLineEdit>(*frm, "editAviso"),
                      Control<QPushButton>(*frm, "btnAceptar"),
                      Control<QPushButton>(*frm, "btnCancelar"),
                      Control<ostrel::TListaDesplegable>(*frm, "editMes")};
  for (QWidget* siguiente : orden) {
    Tab();
    EXPECT_TRUE(TieneFoco(siguiente)) << siguiente->objectName().toStdString() << " expected, "
                                      << QApplication::focusWidget()->objectName().toStdString();
  }
}

TEST_F(Dialogo, OpensCentredOverItsOwner) {
  propietario.show();
  // The owner is put on screen first, so that the dialog is placed over a window that is really
  // there.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&propietario));
  // Only created, not shown, so that the placing is tested through exec(), as when the dialog is
  // used.
  Crea(Fecha(2025, 6, 15));
  QPoint centro;
  Ejecuta([&](QWidget* dialogo) {
    // Read while the dialog is open, since Escape then closes it.
    centro = dialogo->geometry().center();
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
  // Halving even and odd sizes rounds differently, so the two centres may differ by a pixel in
  // each direction, 2 in all.
  EXPECT_LE((centro - propietario.geometry().center()).manhattanLength(), 2);
}

TEST_F(Dialogo, ChoosingAMonthKeepsTheDayAndTheYear) {
  Abre(Fecha(2025, 1, 15));
  // By mouse, from the open list.
  Control<ostrel::TListaDesplegable>(*frm, "editMes")->showPopup();
  // The list opens in a window of its own, which must be exposed before it can take mouse events.
  QAbstractItemView* vista = Control<ostrel::TListaDesplegable>(*frm, "editMes")->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vista->window()));
  // As a person does: the pointer moves onto the entry, then clicks it. The move also ends the
  // open list's guard against a release within the double-click interval, so no time is waited.
  const QPoint febrero = vista->visualRect(vista->model()->index(1, 0)).center();
  QTest::mouseMove(vista->viewport(), febrero);
  QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, febrero);
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->currentText(), "Febrero");
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), Fecha(2025, 2, 15));
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), "2025");

  // By keyboard, stepping through the entries.
  QTest::keyClick(Control<ostrel::TListaDesplegable>(*frm, "editMes"), Qt::Key_Down);
  // The step starts from the February chosen by mouse, so Down leads to March; day 15 exists in
  // every month and stays put.
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), Fecha(2025, 3, 15));

  // By typing a name; text that names no month leaves the calendar alone.
  Control<ostrel::TListaDesplegable>(*frm, "editMes")->lineEdit()->selectAll();
  // Lower case is enough to match "Octubre", entry 9 counting from 0, and the calendar follows
  // without Enter or leaving the field.
  QTest::keyClicks(Control<ostrel::TListaDesplegable>(*frm, "editMes")->lineEdit(), "octubre");
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->ItemIndex(), 9);
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), Fecha(2025, 10, 15));
  // The text is now "octubrex", which is no entry: the index drops to -1, while the calendar keeps
  // October, the last month it could read.
  QTest::keyClicks(Control<ostrel::TListaDesplegable>(*frm, "editMes")->lineEdit(), "x");
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->ItemIndex(), -1);
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), Fecha(2025, 10, 15));
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->count(),
            12);  // typed text never becomes an entry
  // By default Qt's editable combo box adds the typed text as an entry on Enter, so the count is
  // checked again after this key.
  QTest::keyClick(Control<ostrel::TListaDesplegable>(*frm, "editMes"), Qt::Key_Return);
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->count(), 12);
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->ItemIndex(), -1);
}

// 31 March, then April: the calendar shows 30 April, with no box, and that is what Aceptar gives.
TEST_F(Dialogo, AMonthWithoutTheDayShowsItsLastDayWithNoBox) {
  // Run through Ejecuta and not Abre because the result of Aceptar and the notice it leaves are
  // checked too.
  Crea(Fecha(2025, 3, 31));
  TFecha fecha{};
  // Starts at -1, so the expected 0 can only come from a count that was really made.
  int cajas = -1;
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    cajas = prueba::ModalesDurante([&] {
      QTest::keyClick(Control<ostrel::TListaDesplegable>(*frm, "editMes"), Qt::Key_Down);
    });
    // Taken before Aceptar, to show that the calendar already had the 30th and that accepting is
    // not what corrected it.
    fecha = Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha();
    prueba::PulsaBoton(dialogo, "Aceptar");
  });
  EXPECT_EQ(cajas, 0);
  EXPECT_EQ(fecha, Fecha(2025, 4, 30));
  EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->currentText(), "Abril");
  EXPECT_EQ(resultado, QDialog::Accepted);
  // The dialog is closed but still alive in `frm`, so the notice can be read from its fields after
  // exec() has returned.
  const ostrel::TAviso aviso = frm->Aviso();
  EXPECT_EQ(aviso.Dia, 30);
  EXPECT_EQ(aviso.Mes, 4);
  EXPECT_EQ(aviso.Ano, 2025);
}

// Typed key by key, the year passes through years without 29 February: each shows the 28th,
// the day picked comes back in the leap years, and no box interrupts the typing.
TEST_F(Dialogo, AYearWithoutTheDayShowsTheMonthsLastDayWhileTyping) {
  Crea(Fecha(2024, 2, 29));
  // The date expected after each key. 2, 202 and 2027 are not leap years and show the 28th; 20 is
  // one, and the 29th returns there, so the day picked must be remembered apart from the day
  // shown.
  const struct {
    char tecla;
    TFecha fecha;
  } pasos[] = {{'2', Fecha(2, 2, 28)},
               {'0', Fecha(20, 2, 29)},
               {'2', Fecha(202, 2, 28)},
               {'7', Fecha(2027, 2, 28)}};
  QString tecleado;
  Ejecuta([&](QWidget* dialogo) {
    // Goes from the month to the year and selects all of it, so the first digit replaces 2024 and
    // is not added to it.
    Tab();
    for (const auto& paso : pasos) {
      SCOPED_TRACE(paso.tecla);
      tecleado += QLatin1Char(paso.tecla);
      // Checked key by key, so that a box fails the step that opened it, named by SCOPED_TRACE.
      SinCaja([&] {
        QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editAno"),
                         QString(QLatin1Char(paso.tecla)));
      });
      EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), tecleado);
      EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), paso.fecha);
      EXPECT_TRUE(dialogo->isVisible());
    }
    // exec() returns only when the dialog closes, so the steps have to end by closing it.
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
}

TEST_F(Dialogo, TheYearReachesTheCalendarKeystrokeByKeystroke) {
  // What the calendar shows after each of the four keys, and what both controls hold once the
  // field is left. Limits are not applied while typing, or the first digit could not stay; 1999 is
  // raised to the minimum, 2000, only on leaving.
  const struct {
    const char* tecleado;
    int anos[4];
    const char* alSalir;
    int anoAlSalir;
  } casos[] = {{"2031", {2, 20, 203, 2031}, "2031", 2031},
               {"1999", {1, 19, 199, 1999}, "2000", 2000}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tecleado);
    // A new dialog for each case, so both begin at 2025 with the focus in the month list.
    Abre(Fecha(2025, 6, 15));
    Tab();  // entering with Tab selects the whole year
    ASSERT_TRUE(TieneFoco(Control<ostrel::TCampoNumero>(*frm, "editAno")));
    for (int i = 0; i < 4; ++i) {
      QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editAno"),
                       QString(QLatin1Char(caso.tecleado[i])));
      EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(),
                year{caso.anos[i]} / June / 15);
    }
    // Leaving the field is what brings the year into range, in the text and in the calendar alike.
    Tab();
    EXPECT_TRUE(TieneFoco(Control<ostrel::TCalendario>(*frm, "Calendario")));
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), caso.alSalir);
    EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(),
              year{caso.anoAlSalir} / June / 15);
  }
}

TEST_F(Dialogo, AnEmptyYearReads2000) {
  Abre(Fecha(2025, 6, 15));
  Tab();
  // Tab selected the whole year, so a single Backspace empties the field.
  QTest::keyClick(Control<ostrel::TCampoNumero>(*frm, "editAno"), Qt::Key_Backspace);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), "");
  // With no digits the value read is the field's minimum, and the calendar takes it at once,
  // although the text stays empty until the field is left.
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->Value(), 2000);
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Year(), 2000);
  Tab();
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->Value(), 2000);
}

TEST_F(Dialogo, ArrowsStopAtTheBounds) {
  // Opens on the highest year, so the first step upwards already meets the limit.
  Abre(Fecha(2050, 6, 15));
  Tab();
  QTest::keyClick(Control<ostrel::TCampoNumero>(*frm, "editAno"), Qt::Key_Up);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), "2050");
  // The arrow button and the arrow key must stop at the same bound, so both are tried.
  QTest::mouseClick(Control<ostrel::TCampoNumero>(*frm, "editAno")->btnArriba(), Qt::LeftButton);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), "2050");
  // One step down shows that the field was held by its limit and still answers, and that the
  // calendar follows the arrows too.
  QTest::keyClick(Control<ostrel::TCampoNumero>(*frm, "editAno"), Qt::Key_Down);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->text(), "2049");
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Year(), 2049);

  // The other field is taken to both its ends: 0 is valid for the advance and is the lowest, 99
  // the highest, and a further step leaves either as it is.
  Control<ostrel::TCampoNumero>(*frm, "editDias")->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editDias"), "0");
  QTest::keyClick(Control<ostrel::TCampoNumero>(*frm, "editDias"), Qt::Key_Down);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->text(), "0");
  QTest::mouseClick(Control<ostrel::TCampoNumero>(*frm, "editDias")->btnAbajo(), Qt::LeftButton);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->text(), "0");
  QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editDias"), "99");
  QTest::keyClick(Control<ostrel::TCampoNumero>(*frm, "editDias"), Qt::Key_Up);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->text(), "99");
}

TEST_F(Dialogo, LettersInANumberFieldBeepAndChangeNothing) {
  Abre(Fecha(2025, 6, 15));
  for (ostrel::TCampoNumero* campo : {Control<ostrel::TCampoNumero>(*frm, "editAno"),
                                      Control<ostrel::TCampoNumero>(*frm, "editDias"),
                                      Control<ostrel::TCampoNumero>(*frm, "editRepeticion")}) {
    SCOPED_TRACE(campo->objectName().toStdString());
    const QString antes = campo->text();
    // PitidosDados is a running count that other tests also add to, so only the difference has a
    // meaning.
    const auto pitidos = ostrel::PitidosDados();
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(campo, "abc");
    // One beep for each refused letter. The text must survive as well, even though the whole year
    // is selected on entry and an accepted key would have replaced it.
    EXPECT_EQ(ostrel::PitidosDados() - pitidos, 3u);
    EXPECT_EQ(campo->text(), antes);
  }
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Fecha(), Fecha(2025, 6, 15));
}

TEST_F(Dialogo, TheRepeatBoxEnablesAndDisablesBothControlsTogether) {
  Abre(Fecha(2025, 6, 15));
  // 12 and row 2 differ from the defaults, 7 and row 0, so a box that reset the controls when
  // clicked would be noticed.
  Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->SetValue(12);
  Control<QListWidget>(*frm, "listaRepeticion")->setCurrentRow(2);
  // The order matters: the box starts checked and each step flips the state the previous one left,
  // first twice by mouse and then twice with the space bar.
  const struct {
    std::function<void()> pulsa;
    bool activos;
  } pasos[] = {
      {[&] { QTest::mouseClick(Control<QCheckBox>(*frm, "chkRepetir"), Qt::LeftButton); }, false},
      {[&] { QTest::mouseClick(Control<QCheckBox>(*frm, "chkRepetir"), Qt::LeftButton); }, true},
      {[&] { QTest::keyClick(Control<QCheckBox>(*frm, "chkRepetir"), Qt::Key_Space); }, false},
      {[&] { QTest::keyClick(Control<QCheckBox>(*frm, "chkRepetir"), Qt::Key_Space); }, true},
  };
  Control<QCheckBox>(*frm, "chkRepetir")->setFocus(Qt::TabFocusReason);
  for (const auto& paso : pasos) {
    paso.pulsa();
    EXPECT_EQ(Control<QCheckBox>(*frm, "chkRepetir")->isChecked(), paso.activos);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->isEnabled(), paso.activos);
    EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->isEnabled(), paso.activos);
    // Disabling only blocks the two controls; the interval and the unit chosen are still there
    // when the box is checked again.
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->Value(), 12);
    EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->currentRow(), 2);
  }
}

TEST_F(Dialogo, TheTextTakesAtMost100Characters) {
  Abre(Fecha(2025, 6, 15));
  Control<QLineEdit>(*frm, "editAviso")->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(Control<QLineEdit>(*frm, "editAviso"), QString(99, QLatin1Char('a')));
  // The field holds 99 characters, so the euro sign is the hundredth and goes in, and the ñ finds
  // no room. Teclea is used because the euro sign is beyond Latin-1.
  Teclea(Control<QLineEdit>(*frm, "editAviso"), "€ñ");
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), QString(99, QLatin1Char('a')) + "€");
  QApplication::clipboard()->setText("más");
  QTest::keyClick(Control<QLineEdit>(*frm, "editAviso"), Qt::Key_V, Qt::ControlModifier);
  // Pasting into a full field adds nothing, so the length stays at 100.
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text().size(), 100);

  Control<QLineEdit>(*frm, "editAviso")->clear();
  QApplication::clipboard()->setText(QString(150, QLatin1Char('b')));
  QTest::keyClick(Control<QLineEdit>(*frm, "editAviso"), Qt::Key_V, Qt::ControlModifier);
  // A paste that is too long is cut, not refused: the first 100 of the 150 characters go in.
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), QString(100, QLatin1Char('b')));
}

TEST_F(Dialogo, TheTextHoldsOnlyWhatWindows1252Can) {
  Abre(Fecha(2025, 6, 15));
  Control<QLineEdit>(*frm, "editAviso")->setFocus(Qt::TabFocusReason);
  const QString acentos = QStringLiteral("¿Qué día? ¡Año nuevo! Ñandú: 5 € «ok» — œ ŠŽ");
  auto pitidos = ostrel::PitidosDados();
  // The sample mixes accents, the euro sign, the long dash and letters that Latin-1 lacks but
  // Windows-1252 has; all of them go in without a beep.
  Teclea(Control<QLineEdit>(*frm, "editAviso"), acentos);
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), acentos);
  EXPECT_EQ(ostrel::PitidosDados(), pitidos);

  // Typed outside the code page: refused with a beep, one by one.
  Teclea(Control<QLineEdit>(*frm, "editAviso"), QStringLiteral("Жx😀"));
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), acentos + "x");
  // Of the three characters only the x is taken. The Cyrillic letter and the emoji give one beep
  // each, the emoji because Teclea sends it as a single event.
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 2u);

  // Pasted: a text with any such character is refused whole; a clean one goes in.
  Control<QLineEdit>(*frm, "editAviso")->clear();
  // The count is taken again, so the beeps of the typed part stay out of the checks on pasting.
  pitidos = ostrel::PitidosDados();
  QApplication::clipboard()->setText(QStringLiteral("Hola Ж adiós"));
  QTest::keyClick(Control<QLineEdit>(*frm, "editAviso"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), "");
  // One beep for the whole paste, not one for each character, and not even the valid part of the
  // text goes in.
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 1u);
  QApplication::clipboard()->setText(QStringLiteral("Cumpleaños de Begoña"));
  QTest::keyClick(Control<QLineEdit>(*frm, "editAviso"), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), "Cumpleaños de Begoña");
  // Still 1 since the count was taken: the accepted paste gave no beep.
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 1u);
}

TEST_F(Dialogo, EscCancelarAndTheCloseBoxCancelAceptarAccepts) {
  // Each way of closing the dialog, with the result exec() must give for it.
  const struct {
    const char* como;
    std::function<void(QWidget*)> persona;
    int resultado;
  } casos[] = {
      {"Esc", [](QWidget* d) { prueba::PulsaTecla(d, Qt::Key_Escape); }, QDialog::Rejected},
      {"Cancelar", [](QWidget* d) { prueba::PulsaBoton(d, "Cancelar"); }, QDialog::Rejected},
      {"close box",
       [](QWidget* d) {
         // Sent to the native window's QWindow, not to the widget, so the request takes the path
         // of one that comes from the window's own close box.
         QCloseEvent cierre;
         QApplication::sendEvent(d->windowHandle(), &cierre);
       },
       QDialog::Rejected},
      {"Aceptar", [](QWidget* d) { prueba::PulsaBoton(d, "Aceptar"); }, QDialog::Accepted},
      {"Enter on Aceptar",
       [](QWidget* d) {
         d->findChild<QPushButton*>("btnAceptar")->setFocus(Qt::TabFocusReason);
         prueba::PulsaTecla(d, Qt::Key_Return);
       },
       QDialog::Accepted},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.como);
    // A new dialog for each way of closing, opened on 29 February so that a day altered on closing
    // would show.
    Crea(Fecha(2024, 2, 29));
    EXPECT_EQ(Ejecuta(caso.persona), caso.resultado);
    // Closing hides the dialog without destroying it, as `frm` owns it; the checks that follow
    // depend on that.
    EXPECT_FALSE(frm->isVisible());
    // Every field as it was left.
    EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Day(), 29);
    EXPECT_EQ(Control<ostrel::TListaDesplegable>(*frm, "editMes")->ItemIndex(), 1);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->Value(), 2024);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->Value(), 5);
    EXPECT_TRUE(Control<QCheckBox>(*frm, "chkRepetir")->isChecked());
    EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editRepeticion")->Value(), 7);
    EXPECT_EQ(Control<QListWidget>(*frm, "listaRepeticion")->currentRow(), 0);
    EXPECT_EQ(Control<QLineEdit>(*frm, "editAviso")->text(), "");
  }
}

TEST_F(Dialogo, EnterElsewhereDoesNotCloseIt) {
  Crea(Fecha(2025, 6, 15));
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    // A braced list in a for loop needs elements of one type, hence the casts to QWidget*.
    for (QWidget* control :
         {static_cast<QWidget*>(Control<ostrel::TListaDesplegable>(*frm, "editMes")),
          static_cast<QWidget*>(Control<ostrel::TCampoNumero>(*frm, "editAno")),
          static_cast<QWidget*>(Control<ostrel::TCalendario>(*frm, "Calendario")),
          static_cast<QWidget*>(Control<QCheckBox>(*frm, "chkRepetir")),
          static_cast<QWidget*>(Control<QListWidget>(*frm, "listaRepeticion")),
          static_cast<QWidget*>(Control<QLineEdit>(*frm, "editAviso"))}) {
      control->setFocus(Qt::TabFocusReason);
      prueba::PulsaTecla(dialogo, Qt::Key_Return);
      // Closing could also come from a posted event, so the queue is emptied before looking
      // whether the dialog is still there.
      prueba::VaciaCola();
      EXPECT_TRUE(dialogo->isVisible()) << control->objectName().toStdString();
    }
    // Enter closed nothing, so Escape has to end exec(); the Rejected result then confirms that no
    // Enter had accepted the dialog before.
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
  EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST_F(Dialogo, AceptarPutsAYearTypedOutOfRangeBackFirst) {
  Crea(Fecha(2025, 6, 15));
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    Control<ostrel::TCampoNumero>(*frm, "editAno")->setFocus(Qt::TabFocusReason);
    // Two fields are put out of range. The year is left by moving on to the advance, while the
    // advance is followed directly by Aceptar, so its correction is tested up to that moment.
    QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editAno"), "2077");
    Control<ostrel::TCampoNumero>(*frm, "editDias")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Control<ostrel::TCampoNumero>(*frm, "editDias"), "150");
    prueba::PulsaBoton(dialogo, "Aceptar");
  });
  EXPECT_EQ(resultado, QDialog::Accepted);
  // Each value goes to its nearest limit: 2077 becomes 2050, in the calendar too, and 150 becomes
  // 99.
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editAno")->Value(), 2050);
  EXPECT_EQ(Control<ostrel::TCalendario>(*frm, "Calendario")->Year(), 2050);
  EXPECT_EQ(Control<ostrel::TCampoNumero>(*frm, "editDias")->Value(), 99);
}

}  // namespace

namespace {

// Opened to change a notice, the dialog shows it as its row does, within the fields' ranges; a
// date it cannot show leaves today on the calendar.
TEST_F(Dialogo, OpenedOnANoticeItShowsItWithinTheFieldsRanges) {
  const TFecha hoy = Fecha(2024, 3, 20);
  // The notice as stored, and then what the controls must show for it.
  const struct {
    const char* nombre;
    ostrel::TAviso aviso;
    TFecha fecha;
    int dias, repeticion, unidad;
    bool repetir;
  } casos[] = {
      {"as stored", prueba::Aviso(5, 7, 2031, 9, true, 3, 2, "Texto ñ"), Fecha(2031, 7, 5), 9, 3, 2,
       true},
      {"31 April", prueba::Aviso(31, 4, 2024, 0, false, 0, 0, "Texto ñ"), Fecha(2024, 4, 30), 0, 1,
       0, false},
      {"past the year field", prueba::Aviso(29, 2, 2060, 120, true, 200, 7, "Texto ñ"),
       Fecha(2050, 2, 28), 99, 99, 0, true},
      {"no month", prueba::Aviso(3, 0, 2024, 1, false, 1, 1, "Texto ñ"), hoy, 1, 1, 1, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // The dialog is never shown: the constructor alone must have filled in every field.
    TfrmAvisos dialogo([hoy] { return hoy; }, caso.aviso, nullptr);
    EXPECT_EQ(dialogo.windowTitle(), "Modificar aviso");
    EXPECT_EQ(Control<ostrel::TCalendario>(dialogo, "Calendario")->Fecha(), caso.fecha);
    EXPECT_EQ(Control<ostrel::TListaDesplegable>(dialogo, "editMes")->currentText(),
              Meses[unsigned{caso.fecha.month()} - 1]);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(dialogo, "editAno")->Value(),
              static_cast<int>(caso.fecha.year()));
    EXPECT_EQ(Control<ostrel::TCampoNumero>(dialogo, "editDias")->Value(), caso.dias);
    EXPECT_EQ(Control<QCheckBox>(dialogo, "chkRepetir")->isChecked(), caso.repetir);
    // A notice that does not repeat opens with the interval disabled but still filled in.
    EXPECT_EQ(Control<ostrel::TCampoNumero>(dialogo, "editRepeticion")->isEnabled(), caso.repetir);
    EXPECT_EQ(Control<ostrel::TCampoNumero>(dialogo, "editRepeticion")->Value(), caso.repeticion);
    EXPECT_EQ(Control<QListWidget>(dialogo, "listaRepeticion")->currentRow(), caso.unidad);
    EXPECT_EQ(Control<QLineEdit>(dialogo, "editAviso")->text(), "Texto ñ");
  }
}

}  // namespace

namespace {

// GCC 12 warns on designated initializers that leave out members with default initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// A month the dialog cannot read: "Aceptar" says which field is wrong, in a box that belongs to
// the dialog, and the dialog stays open with everything typed and the focus in that field.
TEST_F(Dialogo, AMonthItCannotReadKeepsItOpenWithWhatWasTyped) {
  Crea(Fecha(2025, 6, 15));
  auto* editMes = Control<ostrel::TListaDesplegable>(*frm, "editMes");
  auto* editAviso = Control<QLineEdit>(*frm, "editAviso");
  // Noted while the dialog runs and compared after it has closed, so a failed check cannot
  // interrupt the steps that close it.
  QString texto;
  QWidget* dueno = nullptr;
  bool abierto = false, foco = false;
  QString mes, aviso;
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    editMes->lineEdit()->selectAll();
    // Reuses the month list's line edit, whose text was just selected, so the typed words replace
    // the month's name.
    Teclea(editMes, QStringLiteral("Aviso sin guardar"));
    editAviso->setFocus(Qt::TabFocusReason);
    Teclea(editAviso, QStringLiteral("Llamar a Ana"));
    // Pressing Aceptar opens a box that blocks until it is answered, so the press is put off to
    // the event loop. By then the next call is already waiting for the box; a direct press would
    // never get as far as that call.
    QTimer::singleShot(0, dialogo, [dialogo] { prueba::PulsaBoton(dialogo, "Aceptar"); });
    prueba::EsperaModalSobre(dialogo, [&](QWidget* caja) {
      texto = prueba::TextoDeCaja(caja);
      // The parent is what ties the box to the dialog and not to the main window; it is compared
      // with `frm` further down.
      dueno = caja->parentWidget();
      prueba::PulsaBoton(caja, "OK");
    });
    // The focus may come back to the month only after the box has gone, so this waits for it and
    // does not look just once.
    prueba::EsperaQue([&] { return TieneFoco(editMes); });
    abierto = dialogo->isVisible();
    foco = TieneFoco(editMes);
    mes = editMes->currentText();
    aviso = editAviso->text();
    // Mended, it ends as always.
    editMes->lineEdit()->selectAll();
    // The same dialog goes on being used: a readable month is enough for Aceptar to work, without
    // opening it again.
    Teclea(editMes, QStringLiteral("Julio"));
    prueba::PulsaBoton(dialogo, "Aceptar");
  });
  // The message quotes what was typed, so it can be matched with the field it speaks of.
  EXPECT_EQ(texto,
            "El mes del aviso, \"Aviso sin guardar\", no es ningún mes: elija uno de la lista, de "
            "Enero a Diciembre.");
  EXPECT_EQ(dueno, frm.get());
  EXPECT_TRUE(abierto);
  EXPECT_TRUE(foco) << "the month field has the focus";
  EXPECT_EQ(mes, "Aviso sin guardar");
  EXPECT_EQ(aviso, "Llamar a Ana");
  EXPECT_EQ(resultado, QDialog::Accepted);
  // The notice has the corrected month, Julio, and the text typed before the box appeared.
  EXPECT_EQ(frm->Aviso().Mes, 7);
  EXPECT_EQ(ostrel::TextoAviso(frm->Aviso()), "Llamar a Ana");
}

// Opened on a notice, the dialog says which fields hold something else than they showed: a
// month changed and changed back is no change; the date it could not show always is.
TEST_F(Dialogo, OpenedOnANoticeItSaysWhichFieldsChanged) {
  using ostrel::TCamposCambiados;
  const TFecha hoy = Fecha(2024, 4, 10);
  // Dated 31 April, which the dialog shows as the 30th. The first case expects no change, so the
  // comparison is with what was shown at opening and not with the stored date.
  const ostrel::TAviso mensual = prueba::Aviso(31, 4, 2024, 3, true, 1, 2, "Mensual");
  // Each case edits a newly opened dialog; members not named in `cambiados` are expected to be
  // false.
  const struct {
    const char* nombre;
    ostrel::TAviso aviso;
    std::function<void(TfrmAvisos&)> persona;
    TCamposCambiados cambiados;
  } casos[] = {
      {"nothing", mensual, [](TfrmAvisos&) {}, {}},
      {"the text",
       mensual,
       [](TfrmAvisos& d) { Control<QLineEdit>(d, "editAviso")->setText("Otro"); },
       {.Texto = true}},
      {"May and back to April",
       mensual,
       [](TfrmAvisos& d) {
         // April to May and back again: the date ends as it was first shown, so the steps in
         // between leave no mark.
         auto* editMes = Control<ostrel::TListaDesplegable>(d, "editMes");
         QTest::keyClick(editMes, Qt::Key_Down);
         QTest::keyClick(editMes, Qt::Key_Up);
       },
       {}},
      {"May",
       mensual,
       [](TfrmAvisos& d) {
         QTest::keyClick(Control<ostrel::TListaDesplegable>(d, "editMes"), Qt::Key_Down);
       },
       {.Fecha = true}},
      {"the advance and the unit",
       mensual,
       [](TfrmAvisos& d) {
         // The notice has an advance of 3 and unit 2, so 4 and row 3 are both changes, each
         // reported under its own member.
         Control<ostrel::TCampoNumero>(d, "editDias")->SetValue(4);
         Control<QListWidget>(d, "listaRepeticion")->setCurrentRow(3);
       },
       {.Antelacion = true, .Unidad = true}},
      {"the repeat box and its interval",
       mensual,
       [](TfrmAvisos& d) {
         // Unchecking the box disables the interval, yet its new value, 2 in place of 1, is still
         // reported.
         Control<QCheckBox>(d, "chkRepetir")->setChecked(false);
         Control<ostrel::TCampoNumero>(d, "editRepeticion")->SetValue(2);
       },
       {.Repetir = true, .Repeticion = true}},
      {"an unreadable date, shown as today",
       prueba::Aviso(3, 0, 2024, 1, false, 1, 1, "X"),
       [](TfrmAvisos&) {},
       {.Fecha = true}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TfrmAvisos dialogo([hoy] { return hoy; }, caso.aviso, nullptr);
    // Works on a dialog that is never shown, so the answer cannot depend on focus or on the dialog
    // being accepted.
    caso.persona(dialogo);
    EXPECT_EQ(dialogo.Cambiados(), caso.cambiados);
  }
  // Built without a notice, there is nothing to compare with, so every field counts as changed.
  TfrmAvisos nuevo([hoy] { return hoy; }, nullptr);
  EXPECT_EQ(nuevo.Cambiados(), TCamposCambiados::Todos()) << "a new notice is all new";
}

}  // namespace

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

using prueba::Fecha;
using prueba::Texto;

const char* const Meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

bool TieneFoco(QWidget* control) {
  QWidget* foco = QApplication::focusWidget();
  return foco && (foco == control || control->isAncestorOf(foco));
}

// Types characters one key event each, beyond Latin-1 too (QTest::keyClicks stops there).
void Teclea(QWidget* destino, const QString& texto) {
  for (const uint caracter : texto.toUcs4()) {
    const QString uno = QString::fromUcs4(reinterpret_cast<const char32_t*>(&caracter), 1);
    QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, uno, Qt::NoModifier);
  }
}

// Runs `accion`, which must open no box: one that opens all the same fails the test and is
// closed, so that a fault cannot leave the test waiting forever.
void SinCaja(const std::function<void()>& accion) {
  const QPointer<QWidget> antes = QApplication::activeModalWidget();
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    QWidget* activo = QApplication::activeModalWidget();
    if (activo && activo != antes) {
      ADD_FAILURE() << "unexpected box: " << prueba::TextoDeCaja(activo).toStdString();
      activo->close();
    }
  });
  vigia.start(50);
  accion();
}

// The calendar cell of column 0..6 and row 0 (weekday names) to 6, in its own coordinates.
QPoint Celda(QWidget* calendario, int columna, int fila) {
  return {(2 * columna + 1) * calendario->width() / 14, (2 * fila + 1) * calendario->height() / 14};
}

struct Dialogo : ::testing::Test {
  QWidget propietario;
  std::unique_ptr<TfrmAvisos> frm;

  Dialogo() { propietario.setGeometry(100, 80, 600, 450); }

  // A dialog that is created, and for the tests that drive it without exec(), shown.
  void Crea(TFecha hoy) {
    frm = std::make_unique<TfrmAvisos>([hoy] { return hoy; }, &propietario);
  }
  void Abre(TFecha hoy) {
    Crea(hoy);
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }

  // Runs the dialog as the insert command does; `persona` works in it and must close it.
  int Ejecuta(const std::function<void(QWidget*)>& persona) {
    int resultado = -1;
    prueba::ConModal([&] { resultado = frm->exec(); }, persona);
    return resultado;
  }

  void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
};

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
    Abre(hoy);
    const int mes = static_cast<int>(unsigned{hoy.month()});
    EXPECT_EQ(frm->Calendario->Fecha(), hoy);
    EXPECT_EQ(frm->editMes->currentText(), Meses[mes - 1]);
    EXPECT_EQ(frm->editMes->ItemIndex(), mes - 1);
    EXPECT_EQ(frm->editAno->text(), QString::number(int{hoy.year()}));
    EXPECT_EQ(frm->editDias->text(), "5");
    EXPECT_TRUE(frm->chkRepetir->isChecked());
    EXPECT_TRUE(frm->editRepeticion->isEnabled());
    EXPECT_TRUE(frm->listaRepeticion->isEnabled());
    EXPECT_EQ(frm->editRepeticion->text(), "7");
    EXPECT_EQ(frm->listaRepeticion->currentRow(), 0);
    EXPECT_EQ(frm->listaRepeticion->currentItem()->text(), "Días");
    EXPECT_EQ(frm->editAviso->text(), "");
    EXPECT_TRUE(TieneFoco(frm->editMes));

    // The 1st stands in its weekday's column (Monday first) of the first day row.
    const int columna =
        static_cast<int>(weekday{sys_days{hoy.year() / hoy.month() / 1}}.iso_encoding()) - 1;
    QTest::mouseClick(frm->Calendario, Qt::LeftButton, {}, Celda(frm->Calendario, columna, 1));
    EXPECT_EQ(frm->Calendario->Day(), 1);
    if (columna > 0) {
      QTest::mouseClick(frm->Calendario, Qt::LeftButton, {},
                        Celda(frm->Calendario, columna - 1, 1));
      EXPECT_EQ(frm->Calendario->Day(), 1);
    }
  }
}

TEST_F(Dialogo, ControlsStandWhereTheLayoutPutsThem) {
  Abre(Fecha(2025, 6, 15));
  EXPECT_EQ(frm->windowTitle(), "Aviso");
  EXPECT_EQ(frm->size(), QSize(442, 303));
  EXPECT_EQ(frm->minimumSize(), frm->maximumSize());
  const Qt::WindowFlags marco = frm->windowFlags();
  EXPECT_TRUE(marco & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(marco & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowContextHelpButtonHint));

  const struct {
    QWidget* control;
    const char* nombre;
    QRect sitio;
    const char* texto;
  } controles[] = {
      {frm->lblFecha, "lblFecha", {16, 12, 81, 17}, "Fecha del aviso:"},
      {frm->editMes, "editMes", {104, 10, 113, 21}, nullptr},
      {frm->editAno, "editAno", {240, 10, 50, 22}, nullptr},
      {frm->Calendario, "Calendario", {104, 32, 186, 105}, nullptr},
      {frm->lblAntelacion, "lblAntelacion", {16, 163, 57, 17}, "Antelación:"},
      {frm->editDias, "editDias", {72, 160, 41, 22}, nullptr},
      {frm->lblDias, "lblDias", {115, 163, 33, 17}, "días."},
      {frm->chkRepetir, "chkRepetir", {16, 200, 129, 25}, "Repetir el aviso cada:"},
      {frm->editRepeticion, "editRepeticion", {144, 202, 41, 22}, nullptr},
      {frm->listaRepeticion, "listaRepeticion", {190, 184, 67, 57}, nullptr},
      {frm->btnAceptar, "btnAceptar", {320, 88, 100, 25}, "Aceptar"},
      {frm->btnCancelar, "btnCancelar", {320, 136, 100, 25}, "Cancelar"},
      {frm->lblAviso, "lblAviso", {16, 250, 89, 17}, "Texto del aviso:"},
      {frm->editAviso, "editAviso", {16, 272, 417, 21}, nullptr},
  };
  for (const auto& c : controles) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(c.control->objectName(), c.nombre);
    EXPECT_EQ(c.control->geometry(), c.sitio);
    if (!c.texto) continue;
    const auto* etiqueta = qobject_cast<QLabel*>(c.control);
    const auto* boton = qobject_cast<QAbstractButton*>(c.control);
    EXPECT_EQ(etiqueta ? etiqueta->text() : boton->text(), c.texto);
  }

  QStringList meses;
  for (int i = 0; i < frm->editMes->count(); ++i) meses << frm->editMes->itemText(i);
  EXPECT_EQ(meses.join(' '),
            "Enero Febrero Marzo Abril Mayo Junio Julio Agosto Septiembre "
            "Octubre Noviembre Diciembre");
  EXPECT_EQ(frm->editAno->MinValue(), 2000);
  EXPECT_EQ(frm->editAno->MaxValue(), 2050);
  EXPECT_EQ(frm->editDias->MinValue(), 0);
  EXPECT_EQ(frm->editDias->MaxValue(), 99);
  EXPECT_EQ(frm->editRepeticion->MinValue(), 1);
  EXPECT_EQ(frm->editRepeticion->MaxValue(), 99);
  EXPECT_EQ(frm->editAviso->maxLength(), 100);
  EXPECT_EQ(frm->listaRepeticion->selectionMode(), QAbstractItemView::SingleSelection);
  ASSERT_EQ(frm->listaRepeticion->count(), 4);
  const char* const unidades[] = {"Días", "Semanas", "Meses", "Años"};
  for (int i = 0; i < 4; ++i) {
    QListWidgetItem* entrada = frm->listaRepeticion->item(i);
    EXPECT_EQ(entrada->text(), unidades[i]);
    EXPECT_TRUE(frm->listaRepeticion->viewport()->rect().contains(
        frm->listaRepeticion->visualItemRect(entrada)))
        << unidades[i] << " is not fully visible";
  }
  // A click on a unit chooses it.
  QTest::mouseClick(frm->listaRepeticion->viewport(), Qt::LeftButton, {},
                    frm->listaRepeticion->visualItemRect(frm->listaRepeticion->item(3)).center());
  EXPECT_EQ(frm->listaRepeticion->currentRow(), 3);
}

TEST_F(Dialogo, TabVisitsTheControlsInOrderAndComesBack) {
  Abre(Fecha(2025, 6, 15));
  QWidget* orden[] = {frm->editAno,        frm->Calendario,      frm->editDias,  frm->chkRepetir,
                      frm->editRepeticion, frm->listaRepeticion, frm->editAviso, frm->btnAceptar,
                      frm->btnCancelar,    frm->editMes};
  for (QWidget* siguiente : orden) {
    Tab();
    EXPECT_TRUE(TieneFoco(siguiente)) << siguiente->objectName().toStdString() << " expected, "
                                      << QApplication::focusWidget()->objectName().toStdString();
  }
}

TEST_F(Dialogo, OpensCentredOverItsOwner) {
  propietario.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&propietario));
  Crea(Fecha(2025, 6, 15));
  QPoint centro;
  Ejecuta([&](QWidget* dialogo) {
    centro = dialogo->geometry().center();
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
  EXPECT_LE((centro - propietario.geometry().center()).manhattanLength(), 2);
}

TEST_F(Dialogo, ChoosingAMonthKeepsTheDayAndTheYear) {
  Abre(Fecha(2025, 1, 15));
  // By mouse, from the open list.
  frm->editMes->showPopup();
  QAbstractItemView* vista = frm->editMes->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(vista->window()));
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores an early release
  QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                    vista->visualRect(vista->model()->index(1, 0)).center());
  EXPECT_EQ(frm->editMes->currentText(), "Febrero");
  EXPECT_EQ(frm->Calendario->Fecha(), Fecha(2025, 2, 15));
  EXPECT_EQ(frm->editAno->text(), "2025");

  // By keyboard, stepping through the entries.
  QTest::keyClick(frm->editMes, Qt::Key_Down);
  EXPECT_EQ(frm->Calendario->Fecha(), Fecha(2025, 3, 15));

  // By typing a name; text that names no month leaves the calendar alone.
  frm->editMes->lineEdit()->selectAll();
  QTest::keyClicks(frm->editMes->lineEdit(), "octubre");
  EXPECT_EQ(frm->editMes->ItemIndex(), 9);
  EXPECT_EQ(frm->Calendario->Fecha(), Fecha(2025, 10, 15));
  QTest::keyClicks(frm->editMes->lineEdit(), "x");
  EXPECT_EQ(frm->editMes->ItemIndex(), -1);
  EXPECT_EQ(frm->Calendario->Fecha(), Fecha(2025, 10, 15));
  EXPECT_EQ(frm->editMes->count(), 12);  // typed text never becomes an entry
  QTest::keyClick(frm->editMes, Qt::Key_Return);
  EXPECT_EQ(frm->editMes->count(), 12);
  EXPECT_EQ(frm->editMes->ItemIndex(), -1);
}

TEST_F(Dialogo, AMonthWithoutTheDayIsReportedAndTheCalendarKeepsItsDate) {
  Crea(Fecha(2025, 3, 31));
  QString texto, titulo;
  bool abierto = false;
  TFecha fecha{};
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    prueba::ConModal([&] { QTest::keyClick(frm->editMes, Qt::Key_Down); },
                     [&](QWidget* caja) {
                       texto = prueba::TextoDeCaja(caja);
                       titulo = caja->windowTitle();
                       prueba::PulsaBoton(caja, "OK");
                     });
    abierto = dialogo->isVisible();
    fecha = frm->Calendario->Fecha();
    prueba::PulsaBoton(dialogo, "Cancelar");
  });
  EXPECT_EQ(texto, "Invalid argument to date encode.");
  EXPECT_EQ(titulo, "Ostrel");
  EXPECT_TRUE(abierto);
  EXPECT_EQ(fecha, Fecha(2025, 3, 31));
  EXPECT_EQ(frm->editMes->currentText(), "Abril");
  EXPECT_EQ(frm->editMes->ItemIndex(), 3);
  EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST_F(Dialogo, AYearWithoutTheDayIsReportedAndTheFieldKeepsWhatWasTyped) {
  Crea(Fecha(2024, 2, 29));
  const struct {
    char tecla;
    bool error;
    TFecha fecha;
  } pasos[] = {{'2', true, Fecha(2024, 2, 29)},
               {'0', false, Fecha(20, 2, 29)},
               {'2', true, Fecha(20, 2, 29)},
               {'8', false, Fecha(2028, 2, 29)}};
  QString tecleado;
  Ejecuta([&](QWidget* dialogo) {
    Tab();
    for (const auto& paso : pasos) {
      SCOPED_TRACE(paso.tecla);
      tecleado += QLatin1Char(paso.tecla);
      const auto teclea = [&] { QTest::keyClicks(frm->editAno, QString(QLatin1Char(paso.tecla))); };
      if (paso.error) {
        prueba::ConModal(teclea, [](QWidget* caja) {
          EXPECT_EQ(prueba::TextoDeCaja(caja), "Invalid argument to date encode.");
          prueba::PulsaBoton(caja, "OK");
        });
      } else {
        SinCaja(teclea);
      }
      // The box over the dialog is no leaving of the field: nothing is put into range.
      EXPECT_EQ(frm->editAno->text(), tecleado);
      EXPECT_EQ(frm->Calendario->Fecha(), paso.fecha);
      EXPECT_TRUE(dialogo->isVisible());
    }
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
}

TEST_F(Dialogo, TheYearReachesTheCalendarKeystrokeByKeystroke) {
  const struct {
    const char* tecleado;
    int anos[4];
    const char* alSalir;
    int anoAlSalir;
  } casos[] = {{"2031", {2, 20, 203, 2031}, "2031", 2031},
               {"1999", {1, 19, 199, 1999}, "2000", 2000}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tecleado);
    Abre(Fecha(2025, 6, 15));
    Tab();  // entering with Tab selects the whole year
    ASSERT_TRUE(TieneFoco(frm->editAno));
    for (int i = 0; i < 4; ++i) {
      QTest::keyClicks(frm->editAno, QString(QLatin1Char(caso.tecleado[i])));
      EXPECT_EQ(frm->Calendario->Fecha(), year{caso.anos[i]} / June / 15);
    }
    Tab();
    EXPECT_TRUE(TieneFoco(frm->Calendario));
    EXPECT_EQ(frm->editAno->text(), caso.alSalir);
    EXPECT_EQ(frm->Calendario->Fecha(), year{caso.anoAlSalir} / June / 15);
  }
}

TEST_F(Dialogo, AnEmptyYearReads2000) {
  Abre(Fecha(2025, 6, 15));
  Tab();
  QTest::keyClick(frm->editAno, Qt::Key_Backspace);
  EXPECT_EQ(frm->editAno->text(), "");
  EXPECT_EQ(frm->editAno->Value(), 2000);
  EXPECT_EQ(frm->Calendario->Year(), 2000);
  Tab();
  EXPECT_EQ(frm->editAno->Value(), 2000);
}

TEST_F(Dialogo, ArrowsStopAtTheBounds) {
  Abre(Fecha(2050, 6, 15));
  Tab();
  QTest::keyClick(frm->editAno, Qt::Key_Up);
  EXPECT_EQ(frm->editAno->text(), "2050");
  QTest::mouseClick(frm->editAno->btnArriba(), Qt::LeftButton);
  EXPECT_EQ(frm->editAno->text(), "2050");
  QTest::keyClick(frm->editAno, Qt::Key_Down);
  EXPECT_EQ(frm->editAno->text(), "2049");
  EXPECT_EQ(frm->Calendario->Year(), 2049);

  frm->editDias->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(frm->editDias, "0");
  QTest::keyClick(frm->editDias, Qt::Key_Down);
  EXPECT_EQ(frm->editDias->text(), "0");
  QTest::mouseClick(frm->editDias->btnAbajo(), Qt::LeftButton);
  EXPECT_EQ(frm->editDias->text(), "0");
  QTest::keyClicks(frm->editDias, "99");
  QTest::keyClick(frm->editDias, Qt::Key_Up);
  EXPECT_EQ(frm->editDias->text(), "99");
}

TEST_F(Dialogo, LettersInANumberFieldBeepAndChangeNothing) {
  Abre(Fecha(2025, 6, 15));
  for (ostrel::TCampoNumero* campo : {frm->editAno, frm->editDias, frm->editRepeticion}) {
    SCOPED_TRACE(campo->objectName().toStdString());
    const QString antes = campo->text();
    const auto pitidos = ostrel::PitidosDados();
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(campo, "abc");
    EXPECT_EQ(ostrel::PitidosDados() - pitidos, 3u);
    EXPECT_EQ(campo->text(), antes);
  }
  EXPECT_EQ(frm->Calendario->Fecha(), Fecha(2025, 6, 15));
}

TEST_F(Dialogo, TheRepeatBoxEnablesAndDisablesBothControlsTogether) {
  Abre(Fecha(2025, 6, 15));
  frm->editRepeticion->SetValue(12);
  frm->listaRepeticion->setCurrentRow(2);
  const struct {
    std::function<void()> pulsa;
    bool activos;
  } pasos[] = {
      {[&] { QTest::mouseClick(frm->chkRepetir, Qt::LeftButton); }, false},
      {[&] { QTest::mouseClick(frm->chkRepetir, Qt::LeftButton); }, true},
      {[&] { QTest::keyClick(frm->chkRepetir, Qt::Key_Space); }, false},
      {[&] { QTest::keyClick(frm->chkRepetir, Qt::Key_Space); }, true},
  };
  frm->chkRepetir->setFocus(Qt::TabFocusReason);
  for (const auto& paso : pasos) {
    paso.pulsa();
    EXPECT_EQ(frm->chkRepetir->isChecked(), paso.activos);
    EXPECT_EQ(frm->editRepeticion->isEnabled(), paso.activos);
    EXPECT_EQ(frm->listaRepeticion->isEnabled(), paso.activos);
    EXPECT_EQ(frm->editRepeticion->Value(), 12);
    EXPECT_EQ(frm->listaRepeticion->currentRow(), 2);
  }
}

TEST_F(Dialogo, TheTextTakesAtMost100Characters) {
  Abre(Fecha(2025, 6, 15));
  frm->editAviso->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(frm->editAviso, QString(99, QLatin1Char('a')));
  Teclea(frm->editAviso, "€ñ");
  EXPECT_EQ(frm->editAviso->text(), QString(99, QLatin1Char('a')) + "€");
  QApplication::clipboard()->setText("más");
  QTest::keyClick(frm->editAviso, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frm->editAviso->text().size(), 100);

  frm->editAviso->clear();
  QApplication::clipboard()->setText(QString(150, QLatin1Char('b')));
  QTest::keyClick(frm->editAviso, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frm->editAviso->text(), QString(100, QLatin1Char('b')));
}

TEST_F(Dialogo, TheTextHoldsOnlyWhatWindows1252Can) {
  Abre(Fecha(2025, 6, 15));
  frm->editAviso->setFocus(Qt::TabFocusReason);
  const QString acentos = QStringLiteral("¿Qué día? ¡Año nuevo! Ñandú: 5 € «ok» — œ ŠŽ");
  auto pitidos = ostrel::PitidosDados();
  Teclea(frm->editAviso, acentos);
  EXPECT_EQ(frm->editAviso->text(), acentos);
  EXPECT_EQ(ostrel::PitidosDados(), pitidos);

  // Typed outside the code page: refused with a beep, one by one.
  Teclea(frm->editAviso, QStringLiteral("Жx😀"));
  EXPECT_EQ(frm->editAviso->text(), acentos + "x");
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 2u);

  // Pasted: a text with any such character is refused whole; a clean one goes in.
  frm->editAviso->clear();
  pitidos = ostrel::PitidosDados();
  QApplication::clipboard()->setText(QStringLiteral("Hola Ж adiós"));
  QTest::keyClick(frm->editAviso, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frm->editAviso->text(), "");
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 1u);
  QApplication::clipboard()->setText(QStringLiteral("Cumpleaños de Begoña"));
  QTest::keyClick(frm->editAviso, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frm->editAviso->text(), "Cumpleaños de Begoña");
  EXPECT_EQ(ostrel::PitidosDados() - pitidos, 1u);
}

TEST_F(Dialogo, EscCancelarAndTheCloseBoxCancelAceptarAccepts) {
  const struct {
    const char* como;
    std::function<void(QWidget*)> persona;
    int resultado;
  } casos[] = {
      {"Esc", [](QWidget* d) { prueba::PulsaTecla(d, Qt::Key_Escape); }, QDialog::Rejected},
      {"Cancelar", [](QWidget* d) { prueba::PulsaBoton(d, "Cancelar"); }, QDialog::Rejected},
      {"close box",
       [](QWidget* d) {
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
    Crea(Fecha(2024, 2, 29));
    EXPECT_EQ(Ejecuta(caso.persona), caso.resultado);
    EXPECT_FALSE(frm->isVisible());
    // Every field as it was left.
    EXPECT_EQ(frm->Calendario->Day(), 29);
    EXPECT_EQ(frm->editMes->ItemIndex(), 1);
    EXPECT_EQ(frm->editAno->Value(), 2024);
    EXPECT_EQ(frm->editDias->Value(), 5);
    EXPECT_TRUE(frm->chkRepetir->isChecked());
    EXPECT_EQ(frm->editRepeticion->Value(), 7);
    EXPECT_EQ(frm->listaRepeticion->currentRow(), 0);
    EXPECT_EQ(frm->editAviso->text(), "");
  }
}

TEST_F(Dialogo, EnterElsewhereDoesNotCloseIt) {
  Crea(Fecha(2025, 6, 15));
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    for (QWidget* control :
         {static_cast<QWidget*>(frm->editMes), static_cast<QWidget*>(frm->editAno),
          static_cast<QWidget*>(frm->Calendario), static_cast<QWidget*>(frm->chkRepetir),
          static_cast<QWidget*>(frm->listaRepeticion), static_cast<QWidget*>(frm->editAviso)}) {
      control->setFocus(Qt::TabFocusReason);
      prueba::PulsaTecla(dialogo, Qt::Key_Return);
      QApplication::processEvents();
      EXPECT_TRUE(dialogo->isVisible()) << control->objectName().toStdString();
    }
    prueba::PulsaTecla(dialogo, Qt::Key_Escape);
  });
  EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST_F(Dialogo, AceptarPutsAYearTypedOutOfRangeBackFirst) {
  Crea(Fecha(2025, 6, 15));
  const int resultado = Ejecuta([&](QWidget* dialogo) {
    frm->editAno->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(frm->editAno, "2077");
    frm->editDias->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(frm->editDias, "150");
    prueba::PulsaBoton(dialogo, "Aceptar");
  });
  EXPECT_EQ(resultado, QDialog::Accepted);
  EXPECT_EQ(frm->editAno->Value(), 2050);
  EXPECT_EQ(frm->Calendario->Year(), 2050);
  EXPECT_EQ(frm->editDias->Value(), 99);
}

}  // namespace

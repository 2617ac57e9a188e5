// Insert, modify and delete, driven through the real window, dialog, menu and boxes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "apoyo_ventana.h"
#include "avisos/aviso_nuevo.h"
#include "avisos/errores.h"
#include "avisos/fecha.h"
#include "avisos/rejilla.h"
#include "avisos/textos.h"
#include "controles.h"
#include "espera.h"
#include "modal.h"
#include "persona.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/dialogo/calendario.h"
#include "ventanas/dialogo/campo_numero.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/dialogo/lista_desplegable.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

using ostrel::MarcaCaducado;
using ostrel::MarcaEnLimite;
using ostrel::MarcaNinguna;
using ostrel::TFecha;
using ostrel::TfrmAvisos;
using ostrel::TfrmPrgOstrel;

// Days run from 1 to 28 and start again, so any `n` gives real dates: notice 28 is on 1 June
// again. All are one-offs of June 2025 with no advance, far from the tests' today in March 2024,
// so opening them raises no due alert.
std::vector<ostrel::TAviso> Varios(int n) {
  std::vector<ostrel::TAviso> avisos;
  for (int i = 0; i < n; ++i)
    avisos.push_back(Aviso(1 + i % 28, 6, 2025, 0, false, 0, 0, "Aviso " + std::to_string(i)));
  return avisos;
}

// The bytes of the record as they lie in memory, zeros included, because the data file is compared
// as these records one after another. An expected record must therefore match in the bytes that
// its text does not use as well.
std::string Registro(const ostrel::TAviso& aviso) {
  return {reinterpret_cast<const char*>(&aviso), sizeof aviso};
}

// GCC 12 warns on designated initializers that leave out members with default initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Fills the dialog the way a person would, then presses "Aceptar".
struct TRelleno {
  // Zero, false and empty mean that the control is left as the dialog opened it, so a test names
  // just what it changes. It follows that a field cannot be emptied through this struct.
  int pasosMes = 0;     // up (<0) or down (>0) arrow presses in the month list
  QString mesTecleado;  // or a text typed into the month list
  // The box is clicked, not set: it ends up clear only if the dialog opened with it ticked, as it
  // does for a new notice.
  bool quitarRepeticion = false;
  QString unidad;      // a unit to click, e.g. "Semanas"
  QString repeticion;  // typed over the interval
  QString texto;
};

void Rellena(QWidget* ventana, const TRelleno& r) {
  auto* dialogo = qobject_cast<TfrmAvisos*>(ventana);
  // A message box may have opened in place of the dialog; the cast tells them apart before any
  // control is looked up.
  ASSERT_NE(dialogo, nullptr) << "not the notice dialog";
  // One key press per month: from March, -2 goes up through February to January.
  for (int i = 0; i < std::abs(r.pasosMes); ++i)
    QTest::keyClick(Control<ostrel::TListaDesplegable>(*dialogo, "editMes"),
                    r.pasosMes < 0 ? Qt::Key_Up : Qt::Key_Down);
  if (!r.mesTecleado.isEmpty())
    Teclea(Control<ostrel::TListaDesplegable>(*dialogo, "editMes"), r.mesTecleado);
  if (r.quitarRepeticion)
    QTest::mouseClick(Control<QCheckBox>(*dialogo, "chkRepetir"), Qt::LeftButton);
  if (!r.unidad.isEmpty()) {
    // With no exact match value(0) gives a null pointer, which the ASSERT turns into a failure
    // before the item's position is asked for.
    QListWidgetItem* item = Control<QListWidget>(*dialogo, "listaRepeticion")
                                ->findItems(r.unidad, Qt::MatchExactly)
                                .value(0);
    ASSERT_NE(item, nullptr);
    // The click goes to the viewport, since visualItemRect gives its rectangle in the viewport's
    // coordinates.
    QTest::mouseClick(
        Control<QListWidget>(*dialogo, "listaRepeticion")->viewport(), Qt::LeftButton,
        Qt::NoModifier,
        Control<QListWidget>(*dialogo, "listaRepeticion")->visualItemRect(item).center());
  }
  if (!r.repeticion.isEmpty())
    Teclea(Control<ostrel::TCampoNumero>(*dialogo, "editRepeticion"), r.repeticion);
  if (!r.texto.isEmpty()) {
    // A line edit selects its whole text when focus arrives by Tab, so what is typed next replaces
    // the old text. Modifying "B" into "Antes" depends on it; otherwise the typing would join what
    // was there.
    Control<QLineEdit>(*dialogo, "editAviso")->setFocus(Qt::TabFocusReason);
    Escribe(Control<QLineEdit>(*dialogo, "editAviso"), r.texto);
  }
  // Pressed whatever was filled in, so an empty TRelleno means accepting the dialog as it stands.
  QTest::mouseClick(Control<QPushButton>(*dialogo, "btnAceptar"), Qt::LeftButton);
}

// "Insertar Aviso..." with the dialog filled and accepted.
void Inserta(TfrmPrgOstrel& ventana, const TRelleno& relleno) {
  // The click does not return until the dialog has closed, so by the next line of a test the
  // insert is over. What `relleno` leaves alone keeps the dialog's defaults, which the rows below
  // show as five days' advance and a repeat of 7 days.
  ConModal([&] { QTest::mouseClick(Control<QPushButton>(ventana, "btnInsertar"), Qt::LeftButton); },
           [&](QWidget* dialogo) { Rellena(dialogo, relleno); });
}

// A right click on a data cell, then an entry of the context menu.
void DesdeMenu(TfrmPrgOstrel& ventana, int col, int fila, const QString& entrada,
               std::function<void(QWidget*)> caja = {}) {
  // Each handler is set before the step that opens its window, because that step blocks: first the
  // menu's, then, from inside it, the one for the box that the entry opens. The handlers hold
  // copies of the arguments. Without `caja`, the caller has to see to any box that appears.
  AlAbrirseMenu([=](QMenu* menu) {
    if (caja) AlAbrirseModal(caja);
    EligeEnMenu(menu, entrada);
  });
  PulsaCelda(ventana, Qt::RightButton, col, fila);
}

// Closes the window; with unsaved changes it asks, and the answer is No.
void Cierra(TfrmPrgOstrel& ventana) {
  // Answering a question that does not come would fail the test, and leaving one unanswered would
  // block it, so the store is asked first whether there are changes.
  if (!ventana.Avisos().Modificado()) {
    ventana.close();
    return;
  }
  RespondeUnaCaja(ostrel::TRespuestaCierre::NoGuardar, [&] { ventana.close(); });
  EXPECT_FALSE(ventana.isVisible());
}

class Comandos : public TPruebaVentana {
 protected:
  // The file is written before the window is built, since the window loads it on opening. This
  // method hides the function of the same name in the namespace, hence the qualified call.
  std::unique_ptr<TfrmPrgOstrel> Abre(const std::vector<ostrel::TAviso>& avisos) {
    carpeta.Escribe(avisos);
    auto ventana = prueba::Abre(carpeta);
    Muestra(*ventana, ventana->CuentaEnLimite() > 0);  // the due alert, answered with OK
    return ventana;
  }
  // The four columns in order: date, advance, repetition and text. Row 0 is the header, so row n
  // shows notice n of the store.
  std::vector<std::string> Fila(TfrmPrgOstrel& v, int fila) {
    std::vector<std::string> textos;
    for (int col = 0; col < 4; ++col) textos.push_back(v.Rejilla().Texto(col, fila));
    return textos;
  }
  TCarpetaDatos carpeta;
};

// Starts one short of the limit, so that a single insert reaches 150 and the next must be refused.
// The grid counts its header too: 151 rows for 150 notices.
TEST_F(Comandos, InsertUpToTheCapacityThenRefuseFromButtonAndMenu) {
  auto ventana = Abre(Varios(149));
  Inserta(*ventana, {.texto = "El ciento cincuenta"});
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 150 avisos.");
  EXPECT_EQ(ventana->Rejilla().RowCount(), 151);
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 150);
  EXPECT_EQ(ventana->Rejilla().Texto(3, 150), "El ciento cincuenta");

  const auto respuestaLleno = [](QWidget* caja) {
    // The refusal must come before the dialog: a user should not fill in a notice that cannot be
    // kept.
    EXPECT_EQ(qobject_cast<TfrmAvisos*>(caja), nullptr) << "the dialog opened on a full list";
    EXPECT_EQ(TextoDeCaja(caja),
              "Ya no caben más avisos.\n\nAmplie el máximo de avisos permitido.");
    EXPECT_EQ(caja->windowTitle(), "Ostrel");
    PulsaBoton(caja, "OK");
  };
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
      respuestaLleno);
  DesdeMenu(*ventana, 0, 3, "Insertar", respuestaLleno);
  // The menu entry may still be running when the click returns; its box has to be answered before
  // the counts are read.
  VaciaCola();
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 150);
  EXPECT_EQ(ventana->Rejilla().RowCount(), 151);
  Cierra(*ventana);
}

// Left open past midnight: the dialog offers the new day and the notice is judged against it.
TEST_F(Comandos, AfterMidnightInsertJudgesAndOffersTheNewDay) {
  using namespace std::chrono;
  carpeta.Escribe({});
  ostrel::TFecha hoy = Hoy;  // 20/03/2024
  // The clock refers to `hoy`, so assigning to that variable moves the window's idea of today
  // while it is open.
  auto ventana = prueba::Abre(carpeta, [&hoy] { return hoy; });
  Muestra(*ventana);
  // Opened on the 20th, accepted on the 21st: weekly from the 20th is due next on the 27th,
  // six days off, outside the default five.
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
      [&](QWidget* dialogo) {
        EXPECT_EQ(Control<ostrel::TCalendario>(*dialogo, "Calendario")->Day(), 20);
        // Midnight passes while the dialog is up: its calendar still stands on the 20th, but the
        // notice is accepted on the 21st.
        hoy = ostrel::TFecha{year{2024}, March, day{21}};
        Rellena(dialogo, {.texto = "Semanal"});
      });
  EXPECT_EQ(Fila(*ventana, 1),
            (std::vector<std::string>{"27/03/2024", "5 días", "7 días", "Semanal"}));
  EXPECT_EQ(ventana->Rejilla().Marca(0, 1), MarcaNinguna);
  EXPECT_EQ(ventana->Avisos().Aviso(1).Dia, 27);
  // The next dialog opens on the 21st.
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
      [&](QWidget* dialogo) {
        EXPECT_EQ(Control<ostrel::TCalendario>(*dialogo, "Calendario")->Day(), 21);
        Rellena(dialogo, {.quitarRepeticion = true, .texto = "Hoy"});
      });
  EXPECT_EQ(Fila(*ventana, 2),
            (std::vector<std::string>{"21/03/2024", "5 días", "(no repetir)", "Hoy"}));
  // A one-off for the same day is zero days off, inside its five days of advance, so it is due and
  // not expired.
  EXPECT_EQ(ventana->Rejilla().Marca(0, 2), MarcaEnLimite);
  Cierra(*ventana);
}

TEST_F(Comandos, CancellingTheDialogChangesNothing) {
  auto ventana = Abre(Varios(2));
  // The three ways out share one window, so anything that one of them added would show in the
  // checks of the next.
  const std::function<void(QWidget*)> cancelaciones[] = {
      [](QWidget* d) { PulsaBoton(d, "Cancelar"); },
      [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); },
      [](QWidget* d) { d->close(); },  // the close box
  };
  for (const auto& cancela : cancelaciones) {
    ConModal(
        [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
        cancela);
    EXPECT_EQ(ventana->Rejilla().RowCount(), 3);
    EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);
    EXPECT_FALSE(ventana->Avisos().Modificado());
    EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 2 avisos.");
  }
  // Dialogs are children of the window; one that was merely hidden would still be found here.
  EXPECT_TRUE(ventana->findChildren<TfrmAvisos*>().isEmpty()) << "a dialog outlived its command";
  Cierra(*ventana);
}

// Today is 20/03/2024; two presses of the up arrow choose January.
TEST_F(Comandos, InsertedNoticesAreStoredAsTheirRowsShowThem) {
  // One hundred characters but 101 bytes in UTF-8, because "ñ" takes two. The case that uses it
  // types five more letters, which must be cut off.
  const std::string cien = std::string(99, 'x') + "ñ";
  // Weekly from 20 January, the next date not before 20 March is nine weeks on, 23 March: three
  // days off, within the five of advance. The one-off keeps its past date, and its record keeps
  // interval 7 and unit 0 although it does not repeat. `marca` is expected in all four columns of
  // the row.
  struct {
    const char* que;
    TRelleno relleno;
    std::vector<std::string> fila;
    ostrel::TMarca marca;
    int dia, mes, ano, repetir, repeticion, unidad;
  } casos[] = {
      {"a past weekly notice rolls forward",
       {.pasosMes = -2, .unidad = "Semanas", .repeticion = "1", .texto = "Regar"},
       {"23/03/2024", "5 días", "1 semanas", "Regar"},
       MarcaEnLimite,
       23,
       3,
       2024,
       1,
       1,
       1},
      {"a past one-off is kept and expired",
       {.pasosMes = -2, .quitarRepeticion = true, .texto = "Pasado"},
       {"20/01/2024", "5 días", "(no repetir)", "Pasado"},
       MarcaCaducado,
       20,
       1,
       2024,
       0,
       7,
       0},
      {"a 100-character text is stored whole",
       {.texto = QString::fromStdString(cien) + "sobra"},
       {"20/03/2024", "5 días", "7 días", cien},
       MarcaEnLimite,
       20,
       3,
       2024,
       1,
       7,
       0},
  };
  // All the cases go into one window, so each notice must land in the row after the previous one.
  // `fila` is both the grid row and the position in the store.
  auto ventana = Abre({});
  int fila = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.que);
    Inserta(*ventana, caso.relleno);
    ++fila;
    ASSERT_EQ(ventana->Rejilla().RowCount(), fila + 1);
    EXPECT_EQ(Fila(*ventana, fila), caso.fila);
    for (int col = 0; col < 4; ++col) EXPECT_EQ(ventana->Rejilla().Marca(col, fila), caso.marca);
    const ostrel::TAviso& guardado = ventana->Avisos().Aviso(static_cast<std::uint16_t>(fila));
    EXPECT_EQ(guardado.Dia, caso.dia);
    EXPECT_EQ(guardado.Mes, caso.mes);
    EXPECT_EQ(guardado.Ano, caso.ano);
    EXPECT_EQ(guardado.Repetir, caso.repetir);
    EXPECT_EQ(guardado.Repeticion, caso.repeticion);
    EXPECT_EQ(guardado.Unidad, caso.unidad);
    EXPECT_EQ(ventana->Avisos().NumAvisos(), fila);
    EXPECT_TRUE(ventana->Avisos().Modificado());
  }
  // The first element of Texto holds the length. It is 100, not 101, so the stored text takes one
  // byte for the "ñ".
  EXPECT_EQ(ventana->Avisos().Aviso(3).Texto[0], 100);
  Cierra(*ventana);
}

TEST_F(Comandos, InsertIntoAnEmptyListFixesTheHeaderAndMakesRowOneCurrent) {
  auto ventana = Abre({});
  // With no notices the header is the sole row and is not fixed. The first insert has to fix it
  // and move the current cell off it.
  ASSERT_EQ(ventana->Rejilla().FixedRows(), 0);
  Inserta(*ventana, {.texto = "Primero"});
  EXPECT_EQ(ventana->Rejilla().FixedRows(), 1);
  EXPECT_EQ(ventana->Rejilla().Row(), 1);
  EXPECT_EQ(ventana->Rejilla().Col(), 0);
  // The view numbers its data rows from 0 without the header, so its row 0 is row 1 of the
  // Rejilla.
  EXPECT_EQ(Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->currentIndex().row(), 0)
      << "the view's first data row";
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 1 avisos.");
  Cierra(*ventana);
}

// A month the dialog cannot read is said in the dialog, over it; the dialog stays open with
// what was typed, and nothing is added when the user then cancels.
TEST_F(Comandos, AnUnreadableMonthIsSaidInTheDialogAndNothingIsAdded) {
  auto ventana = Abre(Varios(1));
  QString error;
  bool delDialogo = false;
  bool sigueAbierto = false;
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
      [&](QWidget* dialogo) {
        // Set before Aceptar is pressed, because the error box blocks inside that click. `dialogo`
        // is passed so that the dialog already open is not taken for the new box.
        AlAbrirseModal(
            [&](QWidget* caja) {
              error = TextoDeCaja(caja);
              delDialogo = caja->parentWidget() == dialogo;
              PulsaBoton(caja, "OK");
            },
            dialogo);
        Rellena(dialogo, {.mesTecleado = "Marzz", .texto = "Escrito"});  // names no month
        // Read once Rellena is back, which is after the error box has closed, so it tells whether
        // the dialog outlived its own error.
        sigueAbierto =
            dialogo->isVisible() && Control<QLineEdit>(*dialogo, "editAviso")->text() == "Escrito";
        // The dialog is still up at this point; ConModal cannot return until it closes.
        PulsaTecla(dialogo, Qt::Key_Escape);
      });
  VaciaCola();
  EXPECT_EQ(error,
            "El mes del aviso, \"Marzz\", no es ningún mes: elija uno de la lista, de Enero a "
            "Diciembre.");
  EXPECT_TRUE(delDialogo) << "the box belongs to the dialog";
  EXPECT_TRUE(sigueAbierto);
  EXPECT_EQ(ventana->Rejilla().RowCount(), 2);
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 1);
  EXPECT_FALSE(ventana->Avisos().Modificado());
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 1 avisos.");
  Cierra(*ventana);
}

// Builds the date from its parts without checking that the day exists in the month.
constexpr TFecha Fecha(int ano, unsigned mes, unsigned dia) {
  return TFecha{std::chrono::year{ano}, std::chrono::month{mes}, std::chrono::day{dia}};
}

// What the notice dialog shows, control by control.
struct TDialogoVisto {
  QString titulo;
  TFecha fecha{};
  QString mes;
  // `unidad` is a row of the unit list; -1 is what the list gives when no row is current.
  int ano = 0, dias = 0, repeticion = 0, unidad = -1;
  bool repetir = false;
  QString texto;
  // Compares all the members, so one EXPECT_EQ covers the whole dialog; the operator<< below makes
  // a mismatch readable.
  bool operator==(const TDialogoVisto&) const = default;
};

// Returns a value, so it cannot use ASSERT: it records the failure and gives back an empty
// TDialogoVisto, which matches no expected one. The values are listed in the order in which the
// struct declares its members.
TDialogoVisto Visto(QWidget* ventana) {
  auto* dialogo = qobject_cast<TfrmAvisos*>(ventana);
  EXPECT_NE(dialogo, nullptr) << "not the notice dialog";
  if (!dialogo) return {};
  return {dialogo->windowTitle(),
          Control<ostrel::TCalendario>(*dialogo, "Calendario")->Fecha(),
          Control<ostrel::TListaDesplegable>(*dialogo, "editMes")->currentText(),
          Control<ostrel::TCampoNumero>(*dialogo, "editAno")->Value(),
          Control<ostrel::TCampoNumero>(*dialogo, "editDias")->Value(),
          Control<ostrel::TCampoNumero>(*dialogo, "editRepeticion")->Value(),
          Control<QListWidget>(*dialogo, "listaRepeticion")->currentRow(),
          Control<QCheckBox>(*dialogo, "chkRepetir")->isChecked(),
          Control<QLineEdit>(*dialogo, "editAviso")->text()};
}

std::ostream& operator<<(std::ostream& os, const TDialogoVisto& v) {
  return os << v.titulo.toStdString() << " " << static_cast<int>(v.fecha.year()) << "-"
            << unsigned{v.fecha.month()} << "-" << unsigned{v.fecha.day()} << " "
            << v.mes.toStdString() << " " << v.ano << " " << v.dias << " " << v.repetir << " "
            << v.repeticion << " " << v.unidad << " " << v.texto.toStdString();
}

// The three ways to ask for it, on row `fila` (made current by a left click first).
enum class TPeticion { Menu, DobleClic, F2 };

// All three ways end with the dialog handed to `dialogo`, which must close it. For the menu and
// the double click the handler is set beforehand, as the dialog opens from within those events;
// for F2, ConModal wraps the key press.
void PideModificar(TfrmPrgOstrel& ventana, TPeticion peticion, int fila,
                   std::function<void(QWidget*)> dialogo) {
  auto* rejilla = Control<ostrel::TRejillaAvisos>(ventana, "gridAvisos");
  const QPoint centro = rejilla->RectanguloCelda(1, fila).center();
  switch (peticion) {
    case TPeticion::Menu:
      DesdeMenu(ventana, 1, fila, "Modificar", dialogo);
      break;
    case TPeticion::DobleClic:
      AlAbrirseModal(dialogo);
      PulsaCelda(ventana, Qt::LeftButton, 1, fila);
      // The cell's centre is in the grid's coordinates while the event goes to its viewport, hence
      // the mapping.
      QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, Qt::NoModifier,
                         rejilla->viewport()->mapFrom(rejilla, centro));
      break;
    case TPeticion::F2:
      PulsaCelda(ventana, Qt::LeftButton, 1, fila);
      ConModal([&] { QTest::keyClick(rejilla, Qt::Key_F2); }, dialogo);
      break;
  }
  // Handlers refer to locals of the calling test, so nothing may still be pending when this
  // returns.
  VaciaCola();
}

TEST_F(Comandos, ModifyFromMenuDoubleClickOrF2OpensTheDialogOnTheRowAndEscChangesNothing) {
  // On the 20th: the weekly notice shows the 20th; the 31st of April shows the 30th.
  auto ventana = Abre(
      {Aviso(31, 4, 2024, 12, false, 0, 0, "Abril"), Aviso(13, 3, 2024, 3, true, 2, 1, "Semanal")});
  // 31 April is shown as the 30th, the last day the month has. Every two weeks from 13 March is
  // next due on the 27th. The one-off stores interval 0, yet the field shows 1.
  const TDialogoVisto esperados[] = {
      {"Modificar aviso", Fecha(2024, 4, 30), "Abril", 2024, 12, 1, 0, false, "Abril"},
      {"Modificar aviso", Fecha(2024, 3, 27), "Marzo", 2024, 3, 2, 1, true, "Semanal"},
  };
  for (const TPeticion peticion : {TPeticion::Menu, TPeticion::DobleClic, TPeticion::F2}) {
    for (int fila = 1; fila <= 2; ++fila) {
      SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(peticion) << " row " << fila);
      TDialogoVisto visto;
      PideModificar(*ventana, peticion, fila, [&](QWidget* dialogo) {
        visto = Visto(dialogo);
        PulsaTecla(dialogo, Qt::Key_Escape);
      });
      EXPECT_EQ(visto, esperados[fila - 1]);
      EXPECT_EQ(ventana->Rejilla().Row(), fila);
      // The repeating notice was moved from the 13th to the 27th on loading, and that alone does
      // not count as a change by the user.
      EXPECT_FALSE(ventana->Avisos().Modificado());
    }
  }
  EXPECT_EQ(Fila(*ventana, 1),
            (std::vector<std::string>{"30/04/2024", "12 días", "(no repetir)", "Abril"}));
  Cierra(*ventana);
}

// Aceptar puts the notice in its own row and slot: nothing moves, the row is judged as an
// insert's is, and Terminar writes that one record in its place.
TEST_F(Comandos, ModifyReplacesTheNoticeInItsOwnRowAndSlot) {
  const auto a = Aviso(1, 6, 2024, 0, false, 0, 0, "A"), b = Aviso(2, 6, 2024, 0, false, 0, 0, "B"),
             c = Aviso(3, 6, 2024, 0, false, 0, 0, "C");
  auto ventana = Abre({a, b, c});
  // Taken before the change, to show afterwards that the rows above and below were not touched.
  const auto filaA = Fila(*ventana, 1), filaC = Fila(*ventana, 3);
  // Three months back from June and a new text: the 2nd of March, past.
  PideModificar(*ventana, TPeticion::Menu, 2,
                [](QWidget* dialogo) { Rellena(dialogo, {.pasosMes = -3, .texto = "Antes"}); });
  EXPECT_EQ(Fila(*ventana, 2),
            (std::vector<std::string>{"02/03/2024", "0 días", "(no repetir)", "Antes"}));
  EXPECT_EQ(ventana->Rejilla().Marca(0, 2), MarcaCaducado);
  EXPECT_EQ(Fila(*ventana, 1), filaA);
  EXPECT_EQ(Fila(*ventana, 3), filaC);
  EXPECT_EQ(ventana->Rejilla().Row(), 2);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 3 avisos.");
  EXPECT_TRUE(ventana->Avisos().Modificado());
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  // The date and the text changed; the rest as stored, the interval 0 the field showed as 1
  // included.
  const ostrel::TAviso antes = ostrel::AvisoNuevo({2, 2, 2024, 0, false, 0, 0, "Antes"});
  // The whole file is compared: the neighbours must be the same to the byte. In `antes` the month
  // goes in as 2 for March, since AvisoNuevo counts months from 0, unlike the Aviso helper, which
  // takes 3.
  EXPECT_EQ(carpeta.Bytes(), Registro(a) + Registro(antes) + Registro(c));
}

// A monthly notice on the 31st shows the 30th in April; a new text alone keeps the 31st, so
// that every month still shows its last day. A day picked on the calendar is stored as picked.
TEST_F(Comandos, ModifyKeepsTheStoredDayWhenOnlyTheTextChanged) {
  // Two equal notices, so that the one given a new text and the one given a new day can be told
  // apart by nothing but the change made.
  const auto mensual = Aviso(31, 4, 2024, 2, true, 1, 2, "Mensual");
  auto ventana = Abre({mensual, mensual});
  PideModificar(*ventana, TPeticion::F2, 1,
                [](QWidget* dialogo) { Rellena(dialogo, {.texto = "Mensual nuevo"}); });
  PideModificar(*ventana, TPeticion::F2, 2, [](QWidget* dialogo) {
    auto* calendario = Control<ostrel::TCalendario>(*dialogo, "Calendario");
    calendario->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calendario, Qt::Key_Left);  // from the 30th to the 29th
    // Nothing more to fill in: this just presses Aceptar on the day picked with the arrow key.
    Rellena(dialogo, {});
  });
  EXPECT_EQ(Fila(*ventana, 1),
            (std::vector<std::string>{"30/04/2024", "2 días", "1 meses", "Mensual nuevo"}));
  EXPECT_EQ(Fila(*ventana, 2)[0], "29/04/2024");
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  ASSERT_FALSE(ventana->isVisible());
  // Each expected record starts from the stored one and differs in a single field, so the text
  // change must leave Dia at 31 although the row shows 30.
  ostrel::TAviso texto = mensual, dia = mensual;
  ostrel::PonTextoAviso(texto, "Mensual nuevo");
  dia.Dia = 29;
  EXPECT_EQ(carpeta.Bytes(), Registro(texto) + Registro(dia));
}

// Aceptar with nothing changed is no change: Terminar writes nothing, closing asks nothing.
TEST_F(Comandos, ModifyAcceptedUnchangedIsNoChange) {
  auto ventana = Abre(
      {Aviso(31, 4, 2024, 12, false, 0, 0, "Abril"), Aviso(13, 3, 2024, 3, true, 2, 1, "Semanal")});
  // The second notice is on 27 March in the grid but still on the 13th in these bytes. They must
  // be the same at the end, so Terminar may not write the moved date when the user changed
  // nothing.
  const std::string bytes = carpeta.Bytes();
  for (int fila = 1; fila <= 2; ++fila)
    PideModificar(*ventana, TPeticion::F2, fila, [](QWidget* dialogo) { Rellena(dialogo, {}); });
  EXPECT_FALSE(ventana->Avisos().Modificado());
  // Any box that appeared would be answered with Esc and counted, so 0 shows that no question was
  // asked.
  EXPECT_EQ(ModalesDurante([&] {
              QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
            }),
            0);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(carpeta.Bytes(), bytes);
}

TEST_F(Comandos, AModifiedMonthThatCannotBeReadIsSaidInTheDialogAndNothingChanges) {
  auto ventana = Abre({Aviso(1, 6, 2024, 0, false, 0, 0, "A")});
  const auto fila = Fila(*ventana, 1);
  QString error;
  bool sigueAbierto = false;
  PideModificar(*ventana, TPeticion::Menu, 1, [&](QWidget* dialogo) {
    // As with an insert, the handler for the error box has to be waiting before Aceptar is
    // pressed, with the dialog itself excluded.
    AlAbrirseModal(
        [&](QWidget* caja) {
          error = TextoDeCaja(caja);
          PulsaBoton(caja, "OK");
        },
        dialogo);
    Rellena(dialogo, {.mesTecleado = "Marzz", .texto = "Otro"});  // names no month: month 0
    sigueAbierto = dialogo->isVisible();
    PulsaTecla(dialogo, Qt::Key_Escape);
  });
  EXPECT_TRUE(sigueAbierto);
  EXPECT_EQ(error,
            "El mes del aviso, \"Marzz\", no es ningún mes: elija uno de la lista, de Enero a "
            "Diciembre.");
  // The new text was typed along with the bad month; it must not reach the row when the dialog is
  // then cancelled.
  EXPECT_EQ(Fila(*ventana, 1), fila);
  EXPECT_FALSE(ventana->Avisos().Modificado());
  Cierra(*ventana);
}

TEST_F(Comandos, TheDeleteQuestionShowsTheRowAndNoKeepsIt) {
  auto ventana = Abre(
      {Aviso(22, 3, 2024, 5, false, 0, 0, "Cita"), Aviso(13, 3, 2024, 3, true, 1, 1, "Semanal")});
  // The second notice is stored on 13 March but weekly, so both its row and the question show the
  // 20th: the question repeats what the user sees in the row.
  const struct {
    int fila;
    QString texto;
  } casos[] = {
      {1,
       "¿Borro el aviso?\n\nFecha: 22/03/2024\nAntelación: 5 días\nRepetir: (no repetir)\n"
       "Aviso: Cita"},
      {2,
       "¿Borro el aviso?\n\nFecha: 20/03/2024\nAntelación: 3 días\nRepetir: 1 semanas\n"
       "Aviso: Semanal"},
  };
  for (const auto& caso : casos) {
    QString visto;
    QMessageBox::StandardButton porDefecto = QMessageBox::NoButton;
    DesdeMenu(*ventana, 3, caso.fila, "Borrar", [&](QWidget* caja) {
      visto = TextoDeCaja(caja);
      auto* mensaje = qobject_cast<QMessageBox*>(caja);
      // Enter and Esc differ here: the default button is Yes, while Esc answers No, and both are
      // checked on the same box.
      porDefecto = mensaje->standardButton(mensaje->defaultButton());
      EXPECT_EQ(mensaje->icon(), QMessageBox::Question);
      QTest::keyClick(caja, Qt::Key_Escape);  // Esc answers No
    });
    // Waits for the box's handler to finish, since `visto` and `porDefecto` are filled in by it.
    VaciaCola();
    EXPECT_EQ(visto, caso.texto);
    EXPECT_EQ(porDefecto, QMessageBox::Yes);
    EXPECT_EQ(ventana->Rejilla().RowCount(), 3);
    EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);
    EXPECT_FALSE(ventana->Avisos().Modificado());
  }
  Cierra(*ventana);
}

TEST_F(Comandos, DeleteFirstMiddleOrLastKeepsGridStoreAndTotalInStep) {
  // B is due (22/03 with 5 days' notice); A and C are ordinary.
  const auto a = Aviso(1, 6, 2024, 0, false, 0, 0, "A"),
             b = Aviso(22, 3, 2024, 5, false, 0, 0, "B"),
             c = Aviso(1, 7, 2024, 0, false, 0, 0, "C");
  // `quedan` and `marcas` describe the two remaining rows from top to bottom; `filaActual` is the
  // row that must be current after the delete.
  struct TCaso {
    int fila;
    std::vector<std::string> quedan;
    std::vector<ostrel::TMarca> marcas;
    int filaActual;
  };
  const TCaso tabla[] = {
      {1, {"B", "C"}, {MarcaEnLimite, MarcaNinguna}, 1},  // the due row moves up with its marks
      {2, {"A", "C"}, {MarcaNinguna, MarcaNinguna}, 2},   // C moves up under the deleted due row
      {3, {"A", "B"}, {MarcaNinguna, MarcaEnLimite}, 2},  // the new last row becomes current
  };
  for (const TCaso& caso : tabla) {
    SCOPED_TRACE(caso.fila);
    // A new window on a newly written file for each case, so every delete starts from the same
    // three rows.
    auto ventana = Abre({a, b, c});
    // The queue is emptied inside the call, so that the question opens while its answer is still
    // being waited for.
    RespondeUnaCaja(ostrel::TSiNo::Si, [&] {
      DesdeMenu(*ventana, 2, caso.fila, "Borrar");
      VaciaCola();
    });
    const auto& r = ventana->Rejilla();
    ASSERT_EQ(r.RowCount(), 3);
    for (std::size_t i = 0; i < 2; ++i) {
      const int fila = static_cast<int>(i) + 1;
      EXPECT_EQ(r.Texto(3, fila), caso.quedan[i]);
      for (int col = 0; col < 4; ++col) EXPECT_EQ(r.Marca(col, fila), caso.marcas[i]);
      // Grid and store are checked at the same position: a delete that removed the wrong record
      // would leave the row texts right and fail here.
      EXPECT_EQ(ostrel::TextoAviso(ventana->Avisos().Aviso(static_cast<std::uint16_t>(fila))),
                caso.quedan[i]);
    }
    EXPECT_EQ(r.Row(), caso.filaActual);
    // The column stays where the right click put it; deleting moves at most the row.
    EXPECT_EQ(r.Col(), 2);
    EXPECT_EQ(ventana->Avisos().NumAvisos(), 2);
    EXPECT_TRUE(ventana->Avisos().Modificado());
    EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 2 avisos.");
    Cierra(*ventana);
  }
}

TEST_F(Comandos, DeletingTheOnlyNoticeLeavesTheHeaderRowCurrentAndThenNothingActs) {
  auto ventana = Abre({Aviso(1, 6, 2024, 0, false, 0, 0, "Solo")});
  RespondeUnaCaja(ostrel::TSiNo::Si, [&] {
    DesdeMenu(*ventana, 3, 1, "Borrar");
    VaciaCola();
  });
  const auto& r = ventana->Rejilla();
  EXPECT_EQ(r.RowCount(), 1);
  // The opposite of the first insert: with no data rows left the header stops being fixed and
  // holds the current cell.
  EXPECT_EQ(r.FixedRows(), 0);
  EXPECT_EQ(r.Row(), 0);
  EXPECT_EQ(r.Col(), 0);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->text(), "TOTAL: 0 avisos.");
  // Modify and Delete on the header row: no box at all.
  for (const char* entrada : {"Modificar", "Borrar"}) {
    // The menu does open on the header and its entry is chosen, but the menu is not counted: 0
    // means that the command opened neither a dialog nor a question.
    EXPECT_EQ(ModalesDurante([&] {
                AlAbrirseMenu([=](QMenu* menu) { EligeEnMenu(menu, entrada); });
                PulsaCelda(*ventana, Qt::RightButton, 0, 0);
                VaciaCola();
              }),
              0)
        << entrada;
  }
  EXPECT_EQ(r.RowCount(), 1);
  Cierra(*ventana);
}

TEST_F(Comandos, InsertDeleteAndTerminarWriteExactlyTheExpectedRecords) {
  // `a` is deleted, so the second record must move to the front of the file and the inserted one
  // follow it.
  const auto a = Aviso(1, 6, 2024, 0, false, 0, 0, "A"),
             b = Aviso(13, 3, 2024, 3, true, 1, 1, "Semanal");
  auto ventana = Abre({a, b});
  RespondeUnaCaja(ostrel::TSiNo::Si, [&] {
    DesdeMenu(*ventana, 0, 1, "Borrar");
    VaciaCola();
  });
  Inserta(*ventana, {.quitarRepeticion = true, .texto = "Nuevo"});
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());

  ostrel::TAviso semanal = b;  // saved with the date start-up rolled it to
  semanal.Dia = 20;
  // Set to zeros first, because the comparison covers the unused bytes of the text as well.
  // Repetir and Unidad stay 0, while Repeticion is 7, the interval that the dialog keeps after its
  // box is unticked.
  ostrel::TAviso nuevo{};
  nuevo.Dia = 20;
  nuevo.Mes = 3;
  nuevo.Ano = 2024;
  nuevo.Antelacion = 5;
  nuevo.Repeticion = 7;
  ostrel::PonTextoAviso(nuevo, "Nuevo");
  EXPECT_EQ(carpeta.Bytes(), Registro(semanal) + Registro(nuevo));
}

TEST_F(Comandos, AfterAFailedLoadChangesAreRefused) {
  // An empty list is written first, then the file is replaced with 151 records, one more than the
  // list holds, so that loading fails.
  carpeta.Escribe({});
  {
    std::string demasiados;
    for (const auto& aviso : Varios(151)) demasiados += Registro(aviso);
    // The stream is a temporary and closes at the end of this statement, so the bytes are on file
    // before they are read back below.
    std::ofstream(carpeta.Datos(), std::ios::binary) << demasiados;
  }
  const std::string antes = carpeta.Bytes();
  std::unique_ptr<TfrmPrgOstrel> ventana;
  // The error box comes up while the window is being built, so the construction itself has to run
  // inside ConModal.
  ConModal([&] { ventana = prueba::Abre(carpeta); }, [](QWidget* caja) { PulsaBoton(caja, "OK"); });
  Muestra(*ventana);
  QString texto;
  ConModal(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); },
      [&](QWidget* caja) {
        texto = TextoDeCaja(caja);
        PulsaBoton(caja, "OK");
      });
  // Insert answers with the reason, naming the file that could not be loaded, in place of the
  // dialog.
  EXPECT_EQ(texto, ostrel::QTextoMensaje(ostrel::TextoNoCargado(carpeta.Datos())));
  QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana->isVisible());
  // Terminar closes the window but must not write: the list in memory does not hold what is in the
  // file, and saving it would lose those records.
  EXPECT_EQ(carpeta.Bytes(), antes);
}

}  // namespace
}  // namespace prueba

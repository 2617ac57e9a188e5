// What a screen reader finds: every control of the three windows named, labels tied to their
// fields, the calendar's days with their dates and the chosen one selected.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "apoyo_ventana.h"
#include "controles.h"
#include "ventanas/dialogo/calendario.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/principal/frm_sobre_el_programa.h"

namespace prueba {
namespace {

// Roles that merely frame or group others. SinNombre lets these go without a name but still walks
// their children; a role not listed here must have one.
bool EsContenedor(QAccessible::Role papel) {
  switch (papel) {
    case QAccessible::Client:
    case QAccessible::Window:
    case QAccessible::Dialog:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Separator:
    case QAccessible::Border:
      return true;
    default:
      return false;
  }
}

// Makes the text a failed comparison prints: role number and object name of the interface and its
// ancestors, outermost first, since each parent is put in front of what is there. An interface
// without a QObject shows "-" for its name.
std::string Ruta(QAccessibleInterface* interfaz) {
  std::string ruta;
  for (QAccessibleInterface* i = interfaz; i; i = i->parent()) {
    const QObject* objeto = i->object();
    ruta = std::to_string(static_cast<int>(i->role())) + ":" +
           (objeto ? objeto->objectName().toStdString() : std::string("-")) +
           (ruta.empty() ? "" : "/" + ruta);
    // The nearest window ends the path, so the path of a control in a dialog does not go on into
    // the window that owns the dialog.
    if (objeto && objeto->isWidgetType() && static_cast<const QWidget*>(objeto)->isWindow()) break;
  }
  return ruta;
}

// Every visible control below `interfaz` that assistive technology would read without a name.
void SinNombre(QAccessibleInterface* interfaz, std::vector<std::string>& faltan, int hondo = 0) {
  // A bound on the recursion, in case an interface turns up below itself. ASSERT_LT returns from
  // the function on failure, which requires a void one; that is why the results leave through
  // `faltan`.
  ASSERT_LT(hondo, 20);
  // An invisible interface is skipped with everything below it, so a window has to be shown before
  // it is checked.
  if (!interfaz || interfaz->state().invisible) return;
  // A name of blanks counts as missing, as a reader would say nothing for it.
  if (!EsContenedor(interfaz->role()) && interfaz->text(QAccessible::Name).trimmed().isEmpty())
    faltan.push_back(Ruta(interfaz));
  for (int i = 0; i < interfaz->childCount(); ++i) SinNombre(interfaz->child(i), faltan, hondo + 1);
}

// Callers compare the result with an empty list, so that a failure prints the path of each unnamed
// control.
std::vector<std::string> SinNombre(QObject* ventana) {
  std::vector<std::string> faltan;
  SinNombre(QAccessible::queryAccessibleInterface(ventana), faltan);
  return faltan;
}

ostrel::TReloj Reloj() {
  return [] { return ostrel::TFecha{std::chrono::year{2027} / 3 / 20}; };
}

class Accesibilidad : public TPruebaVentana {};

TEST_F(Accesibilidad, EveryControlOfTheThreeWindowsHasAName) {
  TCarpetaDatos carpeta;
  // With 41 notices the rows are taller than the grid, so its scroll bar is on screen and gets
  // checked too. The last notice is due on the fixed today, hence the alert that Muestra is told
  // to answer.
  std::vector<ostrel::TAviso> avisos(40, Aviso(1, 5, 2024, 5, false, 0, 0, "Lejos"));
  avisos.push_back(Aviso(20, 3, 2024, 5, false, 0, 0, "Hoy"));
  carpeta.Escribe(avisos);
  auto ventana = Abre(carpeta);
  Muestra(*ventana, true);
  EXPECT_EQ(SinNombre(ventana.get()), std::vector<std::string>{});
  EXPECT_EQ(SinNombre(Control<QMenu>(*ventana, "PopupMenu")), std::vector<std::string>{});

  ostrel::TfrmAvisos dialogo(Reloj(), ventana.get());
  dialogo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  EXPECT_EQ(SinNombre(&dialogo), std::vector<std::string>{});
  dialogo.close();

  ostrel::TfrmSobreElPrograma caja(ventana.get());
  caja.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&caja));
  EXPECT_EQ(SinNombre(&caja), std::vector<std::string>{});
  caja.close();
}

TEST_F(Accesibilidad, TheDialogsLabelsNameTheirFields) {
  ostrel::TfrmAvisos dialogo(Reloj(), nullptr);
  const std::pair<const char*, const char*> pares[] = {
      {"lblFecha", "editMes"}, {"lblAntelacion", "editDias"}, {"lblAviso", "editAviso"}};
  for (const auto& [etiqueta, campo] : pares)
    EXPECT_EQ(Control<QLabel>(dialogo, etiqueta)->buddy(), Control<QWidget>(dialogo, campo))
        << etiqueta;
}

TEST_F(Accesibilidad, TheCalendarTellsItsDaysAndFollowsTheArrows) {
  ostrel::TfrmAvisos dialogo(Reloj(), nullptr);
  dialogo.show();
  dialogo.activateWindow();
  // A widget has the keyboard focus only while its window is active, so the focus checks below
  // need this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
  auto* calendario = Control<ostrel::TCalendario>(dialogo, "Calendario");
  calendario->setFocus(Qt::TabFocusReason);
  QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(calendario);
  ASSERT_NE(interfaz, nullptr);
  // One child per day of the clock's month, March 2027.
  ASSERT_EQ(interfaz->childCount(), 31);
  // Lists the names of the selected days while checking the role and index of each child.
  // Comparing with a list of one name also proves that no second day is selected.
  const auto elegidos = [&] {
    std::vector<std::string> nombres;
    for (int i = 0; i < interfaz->childCount(); ++i) {
      QAccessibleInterface* dia = interfaz->child(i);
      EXPECT_EQ(dia->role(), QAccessible::ListItem);
      EXPECT_EQ(interfaz->indexOfChild(dia), i);
      if (dia->state().selected) nombres.push_back(dia->text(QAccessible::Name).toStdString());
    }
    return nombres;
  };
  EXPECT_EQ(interfaz->child(0)->text(QAccessible::Name), "1 de marzo de 2027");
  EXPECT_EQ(elegidos(), std::vector<std::string>{"20 de marzo de 2027"});
  EXPECT_TRUE(interfaz->focusChild() && interfaz->focusChild()->state().focused);

  // Down moves a week, 20 to 27, and Left a day, 27 to 26.
  QTest::keyClick(calendario, Qt::Key_Down);
  EXPECT_EQ(elegidos(), std::vector<std::string>{"27 de marzo de 2027"});
  QTest::keyClick(calendario, Qt::Key_Left);
  EXPECT_EQ(interfaz->focusChild()->text(QAccessible::Name), "26 de marzo de 2027");
  // The day a point shows, as a reader's pointer finds it.
  const QRect dia26 = interfaz->focusChild()->rect();
  // Both rect() and childAt() work in screen coordinates, so the centre needs no mapping.
  EXPECT_EQ(interfaz->childAt(dia26.center().x(), dia26.center().y()), interfaz->focusChild());

  // The chosen day of the month, 26, is kept because February has it too; the children are counted
  // again for the new month.
  calendario->SetMonth(2);  // 28 days in February 2027
  EXPECT_EQ(interfaz->childCount(), 28);
  EXPECT_EQ(elegidos(), std::vector<std::string>{"26 de febrero de 2027"});
  dialogo.close();
}

}  // namespace
}  // namespace prueba

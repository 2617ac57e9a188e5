/*
 * Plays the person's side of modal boxes and popup menus in the tests. The two arming calls leave
 * a poll behind and return, so they must come before the step that blocks in the box; once the
 * window is up, the poll hands it to the answer. The remaining functions send mouse and key events
 * to a widget already in hand.
 */
#include "persona.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "espera.h"
#include "modal.h"

namespace prueba {
namespace {

// Watches from whichever event loop runs, so the answer comes from inside the box's own.
void Sondea(std::function<QWidget*()> busca, std::function<void(QWidget*)> respuesta) {
  MientrasNo(
      [=] {
        QWidget* hallado = busca();
        if (hallado) respuesta(hallado);
        return hallado != nullptr;
      },
      [] {
        ADD_FAILURE() << "the expected box or menu never appeared";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      });
}

}  // namespace

void AlAbrirseModal(std::function<void(QWidget*)> respuesta, QWidget* salvo) {
  // QPointer turns null if the excluded widget is destroyed while the poll waits, so the later
  // comparison never uses a dangling address.
  QPointer<QWidget> excluido(salvo);
  Sondea(
      [excluido]() -> QWidget* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != excluido.data() && EnPantalla(modal) ? modal : nullptr;
      },
      std::move(respuesta));
}

void AlAbrirseMenu(std::function<void(QMenu*)> respuesta) {
  Sondea(
      []() -> QWidget* {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && EnPantalla(menu) ? menu : nullptr;
      },
      [respuesta](QWidget* menu) { respuesta(static_cast<QMenu*>(menu)); });
}

void EligeEnMenu(QMenu* menu, const QString& texto) {
  for (QAction* accion : menu->actions()) {
    // text() returns a copy, so stripping the ampersand leaves the action's own text alone.
    if (accion->text().remove(QLatin1Char('&')) == texto) {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(accion).center());
      return;
    }
  }
  ADD_FAILURE() << "no menu entry " << texto.toStdString();
  // Closing the menu ends its event loop, so a missing entry fails the test instead of hanging it.
  menu->close();
}

void Teclea(QWidget* campo, const QString& texto) {
  campo->setFocus(Qt::TabFocusReason);  // as if tabbed into
  QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
  // An empty text would type nothing over the selection, so the old text has to be deleted here.
  if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Delete);
  Escribe(campo, texto);
}

void Escribe(QWidget* campo, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(campo, c.toLatin1());
    } else {  // keys with no ASCII name still type their character
      QTest::sendKeyEvent(QTest::Press, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

}  // namespace prueba

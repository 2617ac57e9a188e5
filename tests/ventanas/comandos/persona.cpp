#include "persona.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace prueba {
namespace {

constexpr int EsperaMaximaMs = 5000;

void Sondea(std::function<QWidget*()> busca, std::function<void(QWidget*)> respuesta,
            QElapsedTimer reloj) {
  QTimer::singleShot(10, [=] {
    if (QWidget* hallado = busca()) {
      respuesta(hallado);
      return;
    }
    if (reloj.elapsed() > EsperaMaximaMs) {
      ADD_FAILURE() << "the expected box or menu never appeared";
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    Sondea(busca, respuesta, reloj);
  });
}

}  // namespace

void AlAbrirseModal(std::function<void(QWidget*)> respuesta, QWidget* salvo) {
  QPointer<QWidget> excluido(salvo);
  QElapsedTimer reloj;
  reloj.start();
  Sondea(
      [excluido]() -> QWidget* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != excluido.data() && modal->isVisible() ? modal : nullptr;
      },
      std::move(respuesta), reloj);
}

void AlAbrirseMenu(std::function<void(QMenu*)> respuesta) {
  QElapsedTimer reloj;
  reloj.start();
  Sondea([]() -> QWidget* { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
         [respuesta](QWidget* menu) { respuesta(static_cast<QMenu*>(menu)); }, reloj);
}

void EligeEnMenu(QMenu* menu, const QString& texto) {
  for (QAction* accion : menu->actions()) {
    if (accion->text().remove(QLatin1Char('&')) == texto) {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(accion).center());
      return;
    }
  }
  ADD_FAILURE() << "no menu entry " << texto.toStdString();
  menu->close();
}

void Teclea(QWidget* campo, const QString& texto) {
  campo->setFocus(Qt::TabFocusReason);  // as if tabbed into
  QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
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

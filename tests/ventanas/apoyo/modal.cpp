/*
 * Lets a test answer a window whose opening call blocks until the window closes. A check is handed
 * to MientrasNo before the blocking action starts; run from inside that window's event loop, it
 * finds the active modal or popup window and passes it to the response. The flags shared by caller
 * and check live in shared_ptr, so a check that runs after the call has returned still reads valid
 * memory. A failure is recorded with ADD_FAILURE, which does not stop the test.
 */
#include "modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "espera.h"

namespace prueba {

// A window is answered only once it is on the screen: its window system has processed its
// showing, the activation that comes with it included. Answered earlier, that activation could
// still arrive after the window closed and leave the closed window active, taking the focus
// away from the window below (its widgets' hasFocus() then fails now and then).
bool EnPantalla(const QWidget* ventana) {
  // A widget has no window handle until its native window exists, so the handle is tested before
  // it is used.
  return ventana->isVisible() && ventana->windowHandle() && ventana->windowHandle()->isExposed();
}

namespace {

// Watches from the event loop that the modal window runs, so the answer comes from inside it.
void Vigila(QPointer<QWidget> anterior, std::function<void(QWidget*)> respuesta,
            std::shared_ptr<bool> atendido) {
  MientrasNo(
      [=] {
        QWidget* activo = QApplication::activeModalWidget();
        // Without the comparison with `anterior`, a nested call would answer the window that was
        // already open instead of the new one.
        if (!activo || activo == anterior.data() || !EnPantalla(activo)) return false;
        *atendido = true;
        respuesta(activo);
        return true;
      },
      [=] {
        ADD_FAILURE() << "no modal window appeared";
        QWidget* activo = QApplication::activeModalWidget();
        // Closing the stray window lets the blocked action return; the window that was open before
        // is left alone.
        if (activo && activo != anterior.data()) activo->close();
      });
}

}  // namespace

void ConModal(const std::function<void()>& accion, const std::function<void(QWidget*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  // The watch has to be in place before `accion` runs, because `accion` does not return until its
  // window is closed.
  Vigila(QPointer<QWidget>(QApplication::activeModalWidget()), respuesta, atendido);
  accion();
  if (!*atendido) ADD_FAILURE() << "the action returned without showing a modal window";
}

void EsperaModalSobre(QWidget* actual, const std::function<void(QWidget*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  Vigila(QPointer<QWidget>(actual), respuesta, atendido);
  // No action is run here: the wait itself keeps events flowing until the watch has found the
  // window.
  if (!EsperaQue([atendido] { return *atendido; }))
    ADD_FAILURE() << "no modal window appeared over the current one";
}

QString TextoDeCaja(QWidget* caja) {
  if (auto* mensaje = qobject_cast<QMessageBox*>(caja)) return mensaje->text();
  return {};
}

void PulsaBoton(QWidget* ventana, const QString& texto) {
  for (QAbstractButton* boton : ventana->findChildren<QAbstractButton*>()) {
    // text() returns a copy, so removing the "&" leaves the button's own label as it was: "&Yes"
    // matches "Yes".
    if (boton->text().remove(QLatin1Char('&')) == texto && boton->isVisible()) {
      QTest::mouseClick(boton, Qt::LeftButton);
      return;
    }
  }
  ADD_FAILURE() << "no button " << texto.toStdString();
  ventana->close();
}

void PulsaTecla(QWidget* ventana, int tecla, Qt::KeyboardModifiers modificadores) {
  QWidget* destino = ventana->focusWidget() ? ventana->focusWidget() : ventana;
  QTest::keyClick(destino, static_cast<Qt::Key>(tecla), modificadores);
}

}  // namespace prueba

namespace prueba {

int ModalesDurante(const std::function<void()>& accion,
                   const std::function<void(QWidget*)>& respuesta) {
  auto activo = std::make_shared<bool>(true);
  auto vistas = std::make_shared<int>(0);
  auto ultima = std::make_shared<QPointer<QWidget>>();
  MientrasNo(
      [=] {
        // Tested first: once `accion` has returned, whatever `respuesta` captured by reference may
        // be gone, so a late check must end without calling it.
        if (!*activo) return true;
        QWidget* modal = QApplication::activeModalWidget();
        // `ultima` keeps a window that is still open at the next check from being counted and
        // answered twice.
        if (modal && EnPantalla(modal) && modal != ultima->data()) {
          *ultima = modal;
          ++*vistas;
          if (respuesta)
            respuesta(modal);
          else
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
        } else if (!modal) {
          *ultima = nullptr;
        }
        return false;
      },
      [] { ADD_FAILURE() << "the action went on past the deadline"; });
  accion();
  *activo = false;
  return *vistas;
}

QStringList CajasDurante(const std::function<void()>& accion) {
  QStringList textos;
  ModalesDurante(accion, [&](QWidget* caja) {
    textos << TextoDeCaja(caja);
    PulsaBoton(caja, "OK");
  });
  return textos;
}

void ConMenu(const std::function<void()>& accion, const std::function<void(QMenu*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  auto terminado = std::make_shared<bool>(false);
  MientrasNo(
      [=] {
        if (*terminado) return true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !EnPantalla(menu)) return false;
        *atendido = true;
        respuesta(menu);
        return true;
      },
      [] { ADD_FAILURE() << "no popup menu appeared"; });
  accion();
  *terminado = true;
  if (!*atendido) ADD_FAILURE() << "the action returned without showing a popup menu";
}

void PulsaBotonEstandar(QWidget* caja, QMessageBox::StandardButton boton) {
  auto* mensaje = qobject_cast<QMessageBox*>(caja);
  // A widget that is no message box and a box without that button both end as null, and so in the
  // same failure.
  QAbstractButton* pulsar = mensaje ? mensaje->button(boton) : nullptr;
  if (!pulsar) {
    ADD_FAILURE() << "no such standard button";
    caja->close();
    return;
  }
  QTest::mouseClick(pulsar, Qt::LeftButton);
}

}  // namespace prueba

#include "modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace prueba {
namespace {

constexpr int EsperaMaximaMs = 5000;

// A window is answered only once it is on the screen: its window system has processed its
// showing, the activation that comes with it included. Answered earlier, that activation could
// still arrive after the window closed and leave the closed window active, taking the focus
// away from the window below (its widgets' hasFocus() then fails now and then).
bool EnPantalla(const QWidget* ventana) {
  return ventana->isVisible() && ventana->windowHandle() && ventana->windowHandle()->isExposed();
}

// Polls from the event loop that the modal window runs, so the answer comes from inside it.
void Vigila(QPointer<QWidget> anterior, std::function<void(QWidget*)> respuesta,
            std::shared_ptr<bool> atendido, QElapsedTimer reloj) {
  QTimer::singleShot(10, [=]() mutable {
    QWidget* activo = QApplication::activeModalWidget();
    if (activo && activo != anterior.data() && EnPantalla(activo)) {
      *atendido = true;
      respuesta(activo);
      return;
    }
    if (reloj.elapsed() > EsperaMaximaMs) {
      ADD_FAILURE() << "no modal window appeared";
      if (activo && activo != anterior.data()) activo->close();
      return;
    }
    Vigila(anterior, std::move(respuesta), atendido, reloj);
  });
}

}  // namespace

void ConModal(const std::function<void()>& accion, const std::function<void(QWidget*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  QElapsedTimer reloj;
  reloj.start();
  Vigila(QPointer<QWidget>(QApplication::activeModalWidget()), respuesta, atendido, reloj);
  accion();
  if (!*atendido) ADD_FAILURE() << "the action returned without showing a modal window";
}

void EsperaModalSobre(QWidget* actual, const std::function<void(QWidget*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  QElapsedTimer reloj;
  reloj.start();
  Vigila(QPointer<QWidget>(actual), respuesta, atendido, reloj);
  while (!*atendido && reloj.elapsed() <= EsperaMaximaMs) QTest::qWait(10);
  if (!*atendido) ADD_FAILURE() << "no modal window appeared over the current one";
}

QString TextoDeCaja(QWidget* caja) {
  if (auto* mensaje = qobject_cast<QMessageBox*>(caja)) return mensaje->text();
  return {};
}

void PulsaBoton(QWidget* ventana, const QString& texto) {
  for (QAbstractButton* boton : ventana->findChildren<QAbstractButton*>()) {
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
namespace {

void VigilaTodas(std::shared_ptr<bool> activo, std::shared_ptr<int> vistas,
                 std::shared_ptr<QPointer<QWidget>> ultima,
                 std::function<void(QWidget*)> respuesta) {
  QTimer::singleShot(10, [=] {
    if (!*activo) return;
    QWidget* modal = QApplication::activeModalWidget();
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
    VigilaTodas(activo, vistas, ultima, respuesta);
  });
}

}  // namespace

int ModalesDurante(const std::function<void()>& accion,
                   const std::function<void(QWidget*)>& respuesta) {
  auto activo = std::make_shared<bool>(true);
  auto vistas = std::make_shared<int>(0);
  auto ultima = std::make_shared<QPointer<QWidget>>();
  VigilaTodas(activo, vistas, ultima, respuesta);
  accion();
  *activo = false;
  return *vistas;
}

void ConMenu(const std::function<void()>& accion, const std::function<void(QMenu*)>& respuesta) {
  auto atendido = std::make_shared<bool>(false);
  auto terminado = std::make_shared<bool>(false);
  auto reloj = std::make_shared<QElapsedTimer>();
  reloj->start();
  auto vigila = std::make_shared<std::function<void()>>();
  *vigila = [=] {
    QTimer::singleShot(0, [=] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu && EnPantalla(menu)) {
        *atendido = true;
        respuesta(menu);
        *vigila = nullptr;  // breaks the cycle
        return;
      }
      if (*terminado || reloj->elapsed() > 5000) {
        if (!*terminado) ADD_FAILURE() << "no popup menu appeared";
        *vigila = nullptr;
        return;
      }
      (*vigila)();
    });
  };
  (*vigila)();
  accion();
  *terminado = true;
  if (!*atendido) ADD_FAILURE() << "the action returned without showing a popup menu";
}

void PulsaBotonEstandar(QWidget* caja, QMessageBox::StandardButton boton) {
  auto* mensaje = qobject_cast<QMessageBox*>(caja);
  QAbstractButton* pulsar = mensaje ? mensaje->button(boton) : nullptr;
  if (!pulsar) {
    ADD_FAILURE() << "no such standard button";
    caja->close();
    return;
  }
  QTest::mouseClick(pulsar, Qt::LeftButton);
}

}  // namespace prueba

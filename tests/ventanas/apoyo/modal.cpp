#include "modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace prueba {
namespace {

constexpr int EsperaMaximaMs = 5000;

// Polls from the event loop that the modal window runs, so the answer comes from inside it.
void Vigila(QPointer<QWidget> anterior, std::function<void(QWidget*)> respuesta,
            std::shared_ptr<bool> atendido, QElapsedTimer reloj) {
  QTimer::singleShot(10, [=]() mutable {
    QWidget* activo = QApplication::activeModalWidget();
    if (activo && activo != anterior.data() && activo->isVisible()) {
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

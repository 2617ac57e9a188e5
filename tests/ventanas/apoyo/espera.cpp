#include "espera.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "espera_que.h"

namespace prueba {

bool EsperaQue(const std::function<bool()>& condicion, int plazoMs) {
  // The one wait of every test, running the event loop between two looks as QTest::qWaitFor
  // does: posted events, deferred deletes, then a short sleep.
  return EsperaQue(condicion, std::chrono::milliseconds(plazoMs), [] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qSleep(10);
  });
}

void VaciaCola() {
  // Posted events are handled in order: a marker posted last comes out after all of them. A
  // paint posts the due alert, and an expose posts the paint: three rounds cover the chain.
  for (int ronda = 0; ronda < 3; ++ronda) {
    auto llegado = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [llegado] { *llegado = true; }, Qt::QueuedConnection);
    if (!EsperaQue([llegado] { return *llegado; })) {
      ADD_FAILURE() << "the event queue never drained";
      return;
    }
  }
}

void MientrasNo(std::function<bool()> paso, std::function<void()> alVencer, int plazoMs) {
  // A timer of the application's: one left running when the tests end goes with it.
  auto* temporizador = new QTimer(qApp);
  temporizador->setInterval(10);
  const QDeadlineTimer plazo(plazoMs);
  QObject::connect(temporizador, &QTimer::timeout, temporizador,
                   [temporizador, plazo, paso = std::move(paso), alVencer = std::move(alVencer)] {
                     if (!temporizador->isActive()) return;  // already done
                     if (paso()) {
                       temporizador->stop();
                       temporizador->deleteLater();
                     } else if (plazo.hasExpired()) {
                       temporizador->stop();
                       temporizador->deleteLater();
                       if (alVencer) alVencer();
                     }
                   });
  temporizador->start();
}

class TCuentaPinturas::TFiltro : public QObject {
 public:
  explicit TFiltro(QWidget& widget) : FWidget(&widget) { widget.installEventFilter(this); }
  ~TFiltro() override {
    if (FWidget) FWidget->removeEventFilter(this);
  }
  int Veces = 0;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == FWidget && evento->type() == QEvent::Paint) ++Veces;
    return false;
  }

 private:
  QPointer<QWidget> FWidget;
};

TCuentaPinturas::TCuentaPinturas(QWidget& widget) : FFiltro(std::make_unique<TFiltro>(widget)) {}
TCuentaPinturas::~TCuentaPinturas() = default;

int TCuentaPinturas::Veces() const { return FFiltro->Veces; }

bool TCuentaPinturas::EsperaMasDe(int veces) const {
  return EsperaQue([this, veces] { return FFiltro->Veces > veces; });
}

}  // namespace prueba

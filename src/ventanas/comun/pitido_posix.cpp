#include <QApplication>

#include "pitido_sistema.h"
#ifdef OSTREL_SONIDO_CANBERRA
#include <canberra.h>

#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pitido.h"
#endif

namespace ostrel::sistema {
#ifdef OSTREL_SONIDO_CANBERRA
namespace {

// The sound server is asked from a thread of its own: one that takes the connection and then
// hangs would otherwise hold the window and its box. Each alert is one request; the thread
// plays it, or has the X bell rung in its place. Never joined: a thread stuck in a hung
// server must not hold the program's end either.
class TSonidos {
 public:
  static TSonidos& Instancia() {
    static TSonidos* unicos = new TSonidos;
    return *unicos;
  }

  void Pide() {
    {
      const std::lock_guard<std::mutex> cerrojo(FMutex);
      ++FPendientes;
    }
    FHay.notify_one();
  }

 private:
  TSonidos() : FId(QGuiApplication::desktopFileName().toUtf8()) {
    if (FId.isEmpty()) FId = "ostrel";
    std::thread([this] { Bucle(); }).detach();
  }

  void Bucle() {
    for (;;) {
      {
        std::unique_lock<std::mutex> cerrojo(FMutex);
        FHay.wait(cerrojo, [this] { return FPendientes > 0; });
        --FPendientes;
      }
      if (!Suena())
        if (QCoreApplication* aplicacion = QCoreApplication::instance())
          QMetaObject::invokeMethod(
              aplicacion, [] { QApplication::beep(); }, Qt::QueuedConnection);
    }
  }

  // One context for the thread: destroying it would cut a playing sound short. One that could
  // not play is dropped, so that a sound server started later is found by the next alert.
  bool Suena() {
    if (!FContexto) {
      if (ca_context_create(&FContexto) != CA_SUCCESS) return false;
      ca_context_change_props(FContexto, CA_PROP_APPLICATION_NAME, "Ostrel", CA_PROP_APPLICATION_ID,
                              FId.constData(), nullptr);
    }
    const int resultado =
        ca_context_play(FContexto, 0, CA_PROP_EVENT_ID, SonidoAlerta, CA_PROP_EVENT_DESCRIPTION,
                        "Avisos en el límite", CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    if (resultado == CA_SUCCESS) return true;
    ca_context_destroy(FContexto);
    FContexto = nullptr;
    return false;
  }

  std::mutex FMutex;
  std::condition_variable FHay;
  int FPendientes = 0;
  QByteArray FId;
  ca_context* FContexto = nullptr;  // the thread's only
};

}  // namespace
#endif

void Pita() { QApplication::beep(); }

void PitaAlerta() {
#ifdef OSTREL_SONIDO_CANBERRA
  TSonidos::Instancia().Pide();
#else
  Pita();
#endif
}

}  // namespace ostrel::sistema

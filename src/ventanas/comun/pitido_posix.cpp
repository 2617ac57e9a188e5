#include <canberra.h>

#include <QApplication>
#include <QByteArray>
#include <QLibrary>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "pitido.h"
#include "pitido_sistema.h"

namespace ostrel::sistema {
namespace {

// The event-sound library, loaded by the first alert: a start-up without one never maps it
// nor the sound libraries it brings. Missing, no sound plays and the X bell rings instead.
class TCanberra {
 public:
  TCanberra() : FBiblioteca(QStringLiteral("canberra"), 0) {
    Crea = reinterpret_cast<decltype(Crea)>(FBiblioteca.resolve("ca_context_create"));
    Cambia = reinterpret_cast<decltype(Cambia)>(FBiblioteca.resolve("ca_context_change_props"));
    Suena = reinterpret_cast<decltype(Suena)>(FBiblioteca.resolve("ca_context_play"));
    Destruye = reinterpret_cast<decltype(Destruye)>(FBiblioteca.resolve("ca_context_destroy"));
  }
  bool Cargada() const { return Crea && Cambia && Suena && Destruye; }

  decltype(&ca_context_create) Crea = nullptr;
  decltype(&ca_context_change_props) Cambia = nullptr;
  decltype(&ca_context_play) Suena = nullptr;
  decltype(&ca_context_destroy) Destruye = nullptr;

 private:
  QLibrary FBiblioteca;  // never unloaded: a sound may still be playing from it
};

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
    if (!FCanberra) FCanberra = std::make_unique<TCanberra>();
    if (!FCanberra->Cargada()) return false;
    if (!FContexto) {
      if (FCanberra->Crea(&FContexto) != CA_SUCCESS) return false;
      FCanberra->Cambia(FContexto, CA_PROP_APPLICATION_NAME, "Ostrel", CA_PROP_APPLICATION_ID,
                        FId.constData(), nullptr);
    }
    const int resultado = FCanberra->Suena(FContexto, 0, CA_PROP_EVENT_ID, SonidoAlerta,
                                           CA_PROP_EVENT_DESCRIPTION, "Avisos en el límite",
                                           CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
    if (resultado == CA_SUCCESS) return true;
    FCanberra->Destruye(FContexto);
    FContexto = nullptr;
    return false;
  }

  std::mutex FMutex;
  std::condition_variable FHay;
  int FPendientes = 0;
  QByteArray FId;
  std::unique_ptr<TCanberra> FCanberra;  // the thread's only, as the context
  ca_context* FContexto = nullptr;
};

}  // namespace

void Pita() { QApplication::beep(); }

void PitaAlerta() { TSonidos::Instancia().Pide(); }

}  // namespace ostrel::sistema

#include "pitido.h"

#include <QApplication>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef OSTREL_SONIDO_CANBERRA
#include <canberra.h>
#endif

namespace ostrel {
namespace {
std::size_t Pitidos = 0;

#ifdef OSTREL_SONIDO_CANBERRA
// One context for the process: destroying it would cut a playing sound short. One that could
// not play is dropped, so that a sound server started later is found by the next alert.
ca_context* Contexto = nullptr;

bool SuenaElTema() {
  if (!Contexto) {
    if (ca_context_create(&Contexto) != CA_SUCCESS) return false;
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    ca_context_change_props(Contexto, CA_PROP_APPLICATION_NAME, "Ostrel", CA_PROP_APPLICATION_ID,
                            id.isEmpty() ? "ostrel" : id.constData(), nullptr);
  }
  const int resultado =
      ca_context_play(Contexto, 0, CA_PROP_EVENT_ID, SonidoAlerta, CA_PROP_EVENT_DESCRIPTION,
                      "Avisos en el límite", CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
  if (resultado == CA_SUCCESS) return true;
  ca_context_destroy(Contexto);
  Contexto = nullptr;
  return false;
}
#endif
}  // namespace

void Pitido() {
  ++Pitidos;
#ifdef _WIN32
  MessageBeep(MB_OK);
#else
  QApplication::beep();
#endif
}

void PitidoAlerta() {
#ifdef OSTREL_SONIDO_CANBERRA
  if (SuenaElTema()) {
    ++Pitidos;
    return;
  }
#endif
  Pitido();
}

std::size_t PitidosDados() { return Pitidos; }

}  // namespace ostrel

/*
 * Carries SIGTERM and SIGHUP out of the signal handler through a pipe to a Qt notifier, which runs
 * the caller's action in the event loop.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "senales_fin.h"

namespace ostrel {

namespace {

// The handler only writes a byte to this pipe: the loop reads it and does the rest.
int TuboFin[2] = {-1, -1};

extern "C" void AlRecibirSenal(int) {
  // The write may change errno under the code the signal interrupted.
  const int guardado = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t escrito = ::write(TuboFin[1], &byte, 1);
  errno = guardado;
}

}  // namespace

void AlPedirFin(QObject* contexto, std::function<void()> accion) {
  // Non-blocking, so a full pipe cannot hang the handler and the draining read ends once it is
  // empty.
  if (TuboFin[0] < 0 && ::pipe2(TuboFin, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* aviso = new QSocketNotifier(TuboFin[0], QSocketNotifier::Read, contexto);
  QObject::connect(aviso, &QSocketNotifier::activated, contexto, [accion = std::move(accion)] {
    char bytes[16];
    // Signals that pile up before this runs give one call.
    while (::read(TuboFin[0], bytes, sizeof bytes) > 0) {
    }
    accion();
  });
  struct sigaction accionSenal {};
  accionSenal.sa_handler = AlRecibirSenal;
  sigemptyset(&accionSenal.sa_mask);
  accionSenal.sa_flags = SA_RESTART;
  for (const int senal : {SIGTERM, SIGHUP}) ::sigaction(senal, &accionSenal, nullptr);
}

}  // namespace ostrel

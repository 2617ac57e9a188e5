#pragma once
// The system asking the program to end (SIGTERM, as a logout or a shutdown sends it; SIGHUP, its
// terminal gone): told to `accion` from the event loop, never from the signal handler. Windows
// ends a window program through its session's messages instead: there it does nothing.

#include <QObject>
#include <functional>

namespace ostrel {

// From now on, for as long as `contexto` lives.
void AlPedirFin(QObject* contexto, std::function<void()> accion);

}  // namespace ostrel

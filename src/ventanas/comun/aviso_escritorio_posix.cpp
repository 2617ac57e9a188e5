// The desktop's alert on Linux: the freedesktop notification over the session bus, which also
// carries the marks and the way back to the window.

#include <QApplication>
#include <QWidget>

#include "aviso_escritorio.h"
#include "notificaciones_dbus.h"

namespace ostrel {

void AvisaEnEscritorio(QWidget& ventana, const TAvisoEscritorio& aviso) {
  // The window is marked urgent while the user is in another window.
  QApplication::alert(&ventana);
  // One sound: the service's own when it plays one, else ours (and the service is told not to).
  TNotificaciones::Instancia().Muestra(ventana, aviso.Resumen, aviso.Lineas);
}

bool CajasEsperanAlUsuario() { return true; }

void AlMarcarDesdeEscritorio(std::function<void(TClaseMarca)> alMarcar) {
  TNotificaciones::Instancia().SetAlMarcar(std::move(alMarcar));
}

void PreparaAvisosEscritorio() { TNotificaciones::Instancia(); }

}  // namespace ostrel

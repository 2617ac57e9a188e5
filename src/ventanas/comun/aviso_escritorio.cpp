#include "aviso_escritorio.h"

#include <QApplication>
#include <QWidget>

#include "avisos/lista_avisos.h"
#include "avisos/textos.h"
#include "pitido.h"
#include "qtexto.h"

#ifdef OSTREL_NOTIFICACIONES_DBUS
#include "notificaciones_dbus.h"
#endif
#ifdef OSTREL_BANDEJA_AVISO
#include "bandeja_aviso.h"
#endif

namespace ostrel {

TAvisoEscritorio AvisoEnLimite(const TListaAvisos& lista) {
  TAvisoEscritorio aviso;
  aviso.Resumen = QTexto(TextoAlertaEnLimite(lista.CuentaEnLimite()));
  for (const std::string& linea : LineasEnLimite(lista.Avisos(), lista.Rejilla()))
    aviso.Lineas << QTexto(linea);
  return aviso;
}

void AvisaEnEscritorio(QWidget& ventana, const TAvisoEscritorio& aviso) {
  // The task-bar button flashes (Windows) or the window is marked urgent (X11) while the user
  // is in another window.
  QApplication::alert(&ventana);
#ifdef OSTREL_NOTIFICACIONES_DBUS
  // One sound: the service's own when it plays one, else ours (and the service is told not to).
  TNotificaciones::Instancia().Muestra(ventana, aviso.Resumen, aviso.Lineas);
#else
  (void)aviso;
  PitidoAlerta();
#endif
#ifdef OSTREL_BANDEJA_AVISO
  TBandejaAviso::Instancia().Muestra(ventana, aviso);
#endif
}

bool CajasEsperanAlUsuario() {
#ifdef OSTREL_NOTIFICACIONES_DBUS
  return true;
#else
  return false;
#endif
}

void AlMarcarDesdeEscritorio(std::function<void(TClaseMarca)> alMarcar) {
#ifdef OSTREL_NOTIFICACIONES_DBUS
  TNotificaciones::Instancia().SetAlMarcar(std::move(alMarcar));
#else
  (void)alMarcar;
#endif
}

void PreparaAvisosEscritorio() {
#ifdef OSTREL_NOTIFICACIONES_DBUS
  TNotificaciones::Instancia();
#endif
}

}  // namespace ostrel

#pragma once
// A due alert as the desktop gives it, beside the program's own box: the window marked as
// wanting attention, one sound, and on Linux a desktop notification whose default action
// brings the window forward. Nothing here waits for the desktop: no bus, no notification
// server or a slow one, no sound server changes only what the user gets.

#include <QString>
#include <QStringList>
#include <functional>

#include "avisos/marcas.h"

class QWidget;

namespace ostrel {

class TListaAvisos;

struct TAvisoEscritorio {
  QString Resumen;     // the box's own text: "Hay 2 avisos en el límite."
  QStringList Lineas;  // one per notice, in the grid's order: "22/03/2027  Cita"
};

// The alert for the list's due rows: the box's text and one line per due row.
TAvisoEscritorio AvisoEnLimite(const TListaAvisos& lista);

// Call it just before the box; `ventana` is the one the notification brings forward.
void AvisaEnEscritorio(QWidget& ventana, const TAvisoEscritorio& aviso);

// Whether a new day's boxes wait for the user to come back to the window while the user is in
// another program: on Linux a box shown then takes the keyboard from that program; Windows
// keeps the foreground with it (the box only flashes), and its tray alert lasts while the
// boxes are open.
bool CajasEsperanAlUsuario();

// What the notification's "Hecho" and "Mañana" do, for the window that shows the alerts.
// Without a notification service, nothing.
void AlMarcarDesdeEscritorio(std::function<void(TClaseMarca)> alMarcar);

// Asks the notification service early what it can do, so that the first alert knows whether
// the service plays the sound itself. Harmless without a bus or a service.
void PreparaAvisosEscritorio();

}  // namespace ostrel

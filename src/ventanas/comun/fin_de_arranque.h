#pragma once
// The end of a launch's feedback on X11 (the busy cursor or the task bar's "starting" entry a
// menu entry with StartupNotify=true sets off), for a launch whose window is another copy's.

#include <QByteArray>

class QWidget;

namespace ostrel {

// Tells the desktop that the launch `id` (its DESKTOP_STARTUP_ID) is over, through `ventana`'s
// X connection. Nothing on another platform.
void TerminaArranque(QWidget& ventana, const QByteArray& id);

}  // namespace ostrel

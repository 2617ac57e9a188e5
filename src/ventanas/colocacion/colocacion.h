#pragma once
// Where a window opens. Every place here is the place of the window's frame (title bar and
// borders included), and a window is then moved the least distance needed to lie wholly inside
// the available area of its screen: a designed place may be off a small or scaled screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace ostrel {

// The top-left corner of `marco` moved the least distance into `zona`. A frame larger than the
// zone keeps its top-left corner, and so its title bar, inside.
QPoint DentroDe(const QRect& marco, const QRect& zona);

// The top-left corner of a frame of `tamano` centred on `sobre`.
QPoint CentradoEn(QSize tamano, const QRect& sobre);

// Where a window wants its frame, given the frame's size.
using TReglaColocacion = std::function<QPoint(QSize marco)>;

TReglaColocacion EnPosicion(QPoint marco);               // a designed place
TReglaColocacion CentradoSobre(const QWidget* ventana);  // over that window's frame
TReglaColocacion CentradoEnPantalla();                   // on the screen of the active window

// Places `ventana` (a top-level window) by `regla` each time it is shown, and again while its
// frame's size is still being learnt (before it first appears; when the window manager adds its
// decoration). A move by the user is never undone.
void ColocaAlMostrar(QWidget& ventana, TReglaColocacion regla);

}  // namespace ostrel

#pragma once
// The frame a window manager will put round a window not yet on the screen. Asked for before
// the window is shown, so that it opens in its place at once instead of moving when the frame
// appears.

#include <QMargins>
#include <optional>

class QWidget;

namespace ostrel {

// On X11 with a manager that offers it (_NET_REQUEST_FRAME_EXTENTS): the frame's margins in the
// window's own pixels. Nothing elsewhere, with no manager, or when none answers in a moment.
std::optional<QMargins> MarcoAnunciado(QWidget& ventana);

}  // namespace ostrel

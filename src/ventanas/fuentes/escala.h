#pragma once
// How the windows follow the desktop's scale (Xft.dpi, QT_SCALE_FACTOR, a Wayland output's
// scale, Windows' DPI setting): set before QApplication exists.

namespace ostrel {

// The desktop's scale is used as it is, 1.25 or 1.75 included: rounded to a whole one, a
// desktop at 150 % would get text a third too large (2) or a third too small (1). The grid, the
// header and the calendar paint their lines on whole device pixels themselves.
void PreparaEscala();

}  // namespace ostrel

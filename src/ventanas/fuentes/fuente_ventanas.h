#pragma once
// The windows' font, 11 pixels high (8 points at 96 dpi) in design pixels at every scale:
// "MS Sans Serif" at scale 1, the bitmap face the layouts were measured in; "Tahoma" at every
// other scale, a vector face of nearly the same widths whose glyphs grow with the window.

#include <QFont>
#include <QString>
#include <filesystem>

namespace ostrel {

// Makes the faces known to Qt from their files (RutasFuentesVentanas), where there are any.
// Returns the family Qt will draw with for FuenteVentanas().
QString CargaFuenteVentanas(const std::filesystem::path& programa);

// The face drawn at the scale `escala` (device pixels per design pixel): at 1 the bitmap face
// without smoothing, as it was drawn; otherwise the vector face, smoothed. Where it is
// missing, the other one and then the nearest faces in width stand in before the system's sans.
QFont FuenteVentanas(qreal escala);
// At the application's scale (the highest of its screens'); 1 before QApplication.
QFont FuenteVentanas();

}  // namespace ostrel

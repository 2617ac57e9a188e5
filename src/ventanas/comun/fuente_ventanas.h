#pragma once
// The windows' font: "MS Sans Serif", 11 pixels high (8 points at 96 dpi).

#include <QFont>
#include <QString>
#include <filesystem>

namespace ostrel {

// Makes the face known to Qt from its file (RutaFuenteVentanas), where there is one. Returns
// the family Qt will draw with for FuenteVentanas().
QString CargaFuenteVentanas(const std::filesystem::path& programa);

// The face at its designed size, drawn without smoothing as that bitmap font is. Where it is
// missing, the nearest faces in width stand in before the system's sans.
QFont FuenteVentanas();

}  // namespace ostrel

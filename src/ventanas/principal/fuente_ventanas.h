#pragma once

#include <QFont>

namespace ostrel {

// "MS Sans Serif", 11 pixels high (8 points at 96 dpi), falling back to the system's sans;
// drawn without smoothing, as that bitmap font is.
QFont FuenteVentanas();

}  // namespace ostrel

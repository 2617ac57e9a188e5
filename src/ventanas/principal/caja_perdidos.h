#pragma once
// The box that lists the notices missed while the program was not judging the list.

#include <cstddef>

#include "avisos/perdidos.h"

class QWidget;

namespace ostrel {

// How many notice lines the box may hold and still fit on the window's screen.
std::size_t LineasQueCaben(const QWidget& ventana);

// The box, with as many of the missed notices as fit, then how many more there are.
void MuestraPerdidos(const QWidget& ventana, const TPerdidos& perdidos);

}  // namespace ostrel

#pragma once
// The box that lists the notices missed while the program was not judging the list, and the
// same list in the desktop's alert.

#include <cstddef>

#include "avisos/perdidos.h"
#include "ventanas/comun/aviso_escritorio.h"

class QWidget;

namespace ostrel {

// How many notice lines the box may hold and still fit on the window's screen.
std::size_t LineasQueCaben(const QWidget& ventana);

// The box, owned by `ventana`, with as many of the missed notices as fit, then how many more
// there are.
void MuestraPerdidos(QWidget& ventana, const TPerdidos& perdidos);

// The desktop's alert says them too: after the due notices' lines, or as the alert itself
// when none is due.
void AnadePerdidos(TAvisoEscritorio& aviso, const TPerdidos& perdidos);

}  // namespace ostrel

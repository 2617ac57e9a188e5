#include "consola.h"

namespace ostrel {

// A terminal takes the bytes as written, and a line end is one byte.
void PreparaConsola() {}

void SalidaBinaria() {}

}  // namespace ostrel

#pragma once
// The standard error box: caption "Ostrel", error icon, "OK", a full stop added where due.

#include <string_view>

namespace ostrel {

void MuestraCajaError(std::string_view mensaje);

}  // namespace ostrel

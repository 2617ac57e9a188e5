#pragma once
// Every entry point Qt calls runs its body through Protege: an error never crosses into Qt's
// event machinery; it is shown in the standard error box and the program goes on.

#include <exception>
#include <utility>

#include "avisos/textos.h"
#include "ventanas/cajas/caja.h"

namespace ostrel {

template <class F>
void Protege(F&& cuerpo) noexcept {
  try {
    std::forward<F>(cuerpo)();
  } catch (const std::exception& error) {
    MuestraCajaError(error.what());
  } catch (...) {
    MuestraCajaError(TextoErrorDesconocido);
  }
}

}  // namespace ostrel

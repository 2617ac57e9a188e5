/*
 * Counts each requested beep, then passes it to the platform's own code.
 */
#include "pitido.h"

#include "pitido_sistema.h"

namespace ostrel {
namespace {
std::size_t Pitidos = 0;
}  // namespace

void Pitido() {
  ++Pitidos;
  sistema::Pita();
}

void PitidoAlerta() {
  ++Pitidos;
  sistema::PitaAlerta();
}

std::size_t PitidosDados() { return Pitidos; }

}  // namespace ostrel

#pragma once
// The system's default beep.

#include <cstddef>

namespace ostrel {

void Pitido();

// How many beeps this process has asked for, so tests can see one happen.
std::size_t PitidosDados();

}  // namespace ostrel

#pragma once
// What a beep asks of each system (pitido_posix.cpp, pitido_win32.cpp); pitido.cpp counts them.

namespace ostrel::sistema {

// The system's default beep.
void Pita();

// The due alert's sound.
void PitaAlerta();

}  // namespace ostrel::sistema

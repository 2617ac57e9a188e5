#pragma once
// The system's default beep, and the due alert's sound.

#include <cstddef>

namespace ostrel {

void Pitido();

// The due alert's sound: on Linux the sound theme's event through the desktop's event-sound
// library, which follows the user's sound settings, or the X bell when no sound can be played;
// on Windows the system beep.
void PitidoAlerta();

// The sound theme's event the alert plays, also named to a notification service that plays it.
inline constexpr const char* SonidoAlerta = "alarm-clock-elapsed";

// How many beeps (alert sounds included) this process has asked for, so tests can see one
// happen.
std::size_t PitidosDados();

}  // namespace ostrel

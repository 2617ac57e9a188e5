#pragma once
// The login entry (HKCU Run "Ostrel") is what the user turns off, in Task Manager's start-up
// list or in Settings: the scheduled task's checks follow it, so one switch turns them all off.

namespace ostrel {

// True while the login entry is there and not turned off.
bool EntradaInicioActiva();

}  // namespace ostrel

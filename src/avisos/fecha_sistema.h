#pragma once
// What reading the local date asks of each system (fecha_posix.cpp, fecha_win32.cpp).

#include <ctime>

namespace ostrel::sistema {

// The moment broken down in the local time zone, safe from other threads.
std::tm HoraLocal(std::time_t momento);

}  // namespace ostrel::sistema

#pragma once
// How ostrel-lista's standard output is set up on each system (consola_posix.cpp,
// consola_win32.cpp): the rows are UTF-8, and the calendar carries its own line ends.

namespace ostrel {

// At the start: the console shows the UTF-8 rows as such.
void PreparaConsola();

// Before the calendar: standard output writes its bytes as they are, CR LF not doubled.
void SalidaBinaria();

}  // namespace ostrel

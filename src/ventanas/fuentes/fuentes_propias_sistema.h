#pragma once
// What setting up the program's own fonts asks of each system (fuentes_propias_posix.cpp,
// fuentes_propias_win32.cpp, which also give UsaFuentesPropias and FuentesVentanasPropias).

namespace ostrel::sistema {

// This process's id, which names the configuration's file while it is written aside.
int IdProceso();

}  // namespace ostrel::sistema

#pragma once
// What naming a list's files asks of each system (ficheros_lista_posix.cpp,
// ficheros_lista_win32.cpp).

#include "fichero_datos_p.h"

namespace ostrel::sistema {

// The user this process runs for, as a file name may hold it: the login name, else the number.
TNombreFichero NombreUsuario();

}  // namespace ostrel::sistema

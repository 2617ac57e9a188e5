/*
 * Sets the console to UTF-8 and standard output to binary, flushing earlier text first.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "consola.h"

namespace ostrel {

void PreparaConsola() { SetConsoleOutputCP(CP_UTF8); }

void SalidaBinaria() {
  std::cout.flush();
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace ostrel

// Stands for Ostrel where a test watches who starts it: adds a line to $OSTREL_FALSO_REGISTRO
// and stays open, as a window would, until it is ended.

#include <unistd.h>

#include <cstdlib>
#include <fstream>

int main() {
  if (const char* registro = std::getenv("OSTREL_FALSO_REGISTRO")) {
    std::ofstream(registro, std::ios::app) << "abierto\n";
  }
  for (;;) ::pause();
}

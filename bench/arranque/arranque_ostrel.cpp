// The program's own start-up, the one its entry runs (src/ostrel/arranque.h), ending at its
// first frame.

#include "ostrel/arranque.h"
#include "primer_fotograma.h"

int main(int argc, char** argv) {
  ostrel::TArranque arranque(argc, argv);
  if (!arranque.Ventana()) return 1;  // another copy came forward: no frame of its own
  SalAlPrimerFotograma(*arranque.Ventana());
  return arranque.Ejecuta();
}

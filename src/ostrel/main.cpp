// The program: its whole start (arranque.h), then the loop.

#include "arranque.h"

int main(int argc, char** argv) {
  ostrel::TArranque arranque(argc, argv);
  return arranque.Ejecuta();
}

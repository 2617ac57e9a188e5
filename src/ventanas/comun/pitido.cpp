#include "pitido.h"

#include <QApplication>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel {
namespace {
std::size_t Pitidos = 0;
}

void Pitido() {
  ++Pitidos;
#ifdef _WIN32
  MessageBeep(MB_OK);
#else
  QApplication::beep();
#endif
}

std::size_t PitidosDados() { return Pitidos; }

}  // namespace ostrel

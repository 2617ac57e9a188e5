#include <windows.h>

#include "pitido_sistema.h"

namespace ostrel::sistema {

void Pita() { MessageBeep(MB_OK); }

// No sound theme here: the alert is the system's beep.
void PitaAlerta() { Pita(); }

}  // namespace ostrel::sistema

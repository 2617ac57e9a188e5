#include "senales_fin.h"

namespace ostrel {

// A window program's end comes as WM_QUERYENDSESSION and WM_ENDSESSION, which Qt turns into
// the session's commitDataRequest and aboutToQuit.
void AlPedirFin(QObject*, std::function<void()>) {}

}  // namespace ostrel

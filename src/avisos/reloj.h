#pragma once
// "Today" for the list and the notice dialog, read at each use: a program left open past
// midnight judges against the new day. The program passes the local date; tests a fixed one.

#include <functional>

#include "fecha.h"

namespace ostrel {

using TReloj = std::function<TFecha()>;

// The local date, read anew at each call.
TReloj RelojLocal();

}  // namespace ostrel

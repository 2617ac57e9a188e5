/*
 * Supplies the program's clock as a captureless lambda around HoyLocal.
 */
#include "reloj.h"

namespace ostrel {

TReloj RelojLocal() {
  return [] { return HoyLocal(); };
}

}  // namespace ostrel

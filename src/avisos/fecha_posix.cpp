/*
 * Fills a local tm through localtime_r, which avoids the C library's shared one.
 */
#include "fecha_sistema.h"

namespace ostrel::sistema {

std::tm HoraLocal(std::time_t momento) {
  std::tm local{};
  localtime_r(&momento, &local);
  return local;
}

}  // namespace ostrel::sistema

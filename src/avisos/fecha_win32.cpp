/*
 * Fills a local tm through localtime_s, which takes the result first here, the reverse of
 * localtime_r.
 */
#include "fecha_sistema.h"

namespace ostrel::sistema {

std::tm HoraLocal(std::time_t momento) {
  std::tm local{};
  localtime_s(&local, &momento);
  return local;
}

}  // namespace ostrel::sistema

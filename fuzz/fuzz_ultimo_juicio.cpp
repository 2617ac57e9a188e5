// Any bytes at all as the last judged day's file: no crash, and a day read back is one that
// exists and writes back as exactly those bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "avisos/ultimo_juicio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
  const auto dia = ostrel::LeeDiaJuzgado(bytes);
  if (!dia) return 0;
  if (!dia->ok()) std::abort();
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u\n", static_cast<int>(dia->year()),
                static_cast<unsigned>(dia->month()), static_cast<unsigned>(dia->day()));
  if (bytes != texto) std::abort();
  return 0;
}

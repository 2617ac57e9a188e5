#include <windows.h>

#include <string>

#include "ruta_ejecutable.h"

namespace ostrel {

std::filesystem::path RutaEjecutable() {
  // However long: the buffer grows until the whole path fits.
  std::wstring ruta(MAX_PATH, L'\0');
  for (;;) {
    const DWORD largo = GetModuleFileNameW(nullptr, ruta.data(), static_cast<DWORD>(ruta.size()));
    if (largo == 0) return {};
    if (largo < ruta.size()) {
      ruta.resize(largo);
      return ruta;
    }
    ruta.resize(ruta.size() * 2);
  }
}

}  // namespace ostrel

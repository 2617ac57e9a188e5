// Where the data file lives, the Windows side: LOCALAPPDATA, and a folder's write right found
// by trying.

#include <windows.h>

#include <cstdlib>

#include "errores.h"
#include "ruta_datos.h"
#include "ruta_datos_sistema.h"

namespace ostrel {

namespace fs = std::filesystem;

fs::path CarpetaDatosUsuario() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local && fs::path(local).is_absolute()) return fs::path(local) / "Ostrel";
  return {};
}

bool CarpetaEscribible(const fs::path& carpeta) {
  // Windows answers the question only by trying: a file that vanishes when closed.
  const fs::path prueba = carpeta / L"~ostrel-escribible.tmp";
  const HANDLE h = CreateFileW(prueba.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

namespace sistema {

const char* const PorQueNoHayCarpetaUsuario = "LOCALAPPDATA no está definida";

void SoloParaSuDueno(const fs::path&) {}  // a new folder in the user's profile is theirs

int CodigoClasico(const std::error_code& error) {
  return CodigoDeErrorWindows(static_cast<unsigned long>(error.value()));
}

// Windows has no loops of links to tell here, and a folder that may not be entered is told by
// the open itself.
TObstaculo ObstaculoEnElCamino(const fs::path&) { return {}; }

}  // namespace sistema
}  // namespace ostrel

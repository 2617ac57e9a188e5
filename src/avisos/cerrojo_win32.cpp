// The lock on Windows: LockFileEx on a lock file in the user's data folder named after the data
// file. The data file itself is left unheld, so that ReplaceFileW can put a new one in its
// place; the system lets go of the lock when the process ends, however it ends.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <system_error>

#include "cerrojo_datos.h"
#include "fichero_datos.h"
#include "ruta_datos.h"

namespace ostrel {

struct TCerrojoDatos::TAsas {
  HANDLE Cerrojo = INVALID_HANDLE_VALUE;
};

TCerrojoDatos::TCerrojoDatos() : FAsas(std::make_unique<TAsas>()) {}

TCerrojoDatos::~TCerrojoDatos() { Suelta(); }

bool TCerrojoDatos::Toma(const std::filesystem::path& ruta) {
  Suelta();
  const std::filesystem::path cerrojo = RutaCerrojo(ruta);
  if (cerrojo.empty()) return true;
  CreaCarpetaPrivada(cerrojo.parent_path());
  FAsas->Cerrojo = ::CreateFileW(cerrojo.c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (FAsas->Cerrojo == INVALID_HANDLE_VALUE) return true;  // nobody to tell apart
  OVERLAPPED desde{};
  if (!::LockFileEx(FAsas->Cerrojo, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &desde)) {
    const DWORD error = ::GetLastError();
    Suelta();
    return error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION;
  }
  return true;
}

void TCerrojoDatos::Renueva() {}

void TCerrojoDatos::Suelta() {
  if (FAsas->Cerrojo != INVALID_HANDLE_VALUE) ::CloseHandle(FAsas->Cerrojo);
  FAsas->Cerrojo = INVALID_HANDLE_VALUE;
}

}  // namespace ostrel

// The lock on Windows: LockFileEx on a lock file named after the data file. The data file
// itself is left unheld, so that ReplaceFileW can put a new one in its place; the system lets
// go of the lock when the process ends, however it ends.
//
// The lock file lies beside the data file where that folder can be written (a portable copy on
// a USB stick then leaves nothing on the machines it runs on, and every user of a shared folder
// sees the same lock), else in the user's data folder. Its owner removes it when it lets go,
// while still holding it; a copy starting at that moment either cannot open it (its removal is
// pending) and tries again, or finds that the path no longer names the file it locked.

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
#include "ficheros_lista.h"
#include "ruta_datos.h"

namespace ostrel {

struct TCerrojoDatos::TAsas {
  HANDLE Cerrojo = INVALID_HANDLE_VALUE;
};

namespace {

std::filesystem::path RutaCerrojoJunto(const std::filesystem::path& ruta) {
  std::filesystem::path junto = ruta;
  junto += L".cerrojo";
  return junto;
}

// Beside the data file when a lock file is already there or the folder can be written.
std::filesystem::path EligeCerrojo(const std::filesystem::path& ruta) {
  std::filesystem::path junto = RutaCerrojoJunto(ruta);
  std::error_code ec;
  const std::filesystem::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : L".";
  if (std::filesystem::exists(junto, ec) || CarpetaEscribible(carpeta)) return junto;
  return FicherosDe(ruta).Cerrojo();
}

bool Identidad(HANDLE h, BY_HANDLE_FILE_INFORMATION& datos) {
  return ::GetFileInformationByHandle(h, &datos) != 0;
}

// Whether the path still names the file open at h.
bool SigueEnSuSitio(HANDLE h, const std::filesystem::path& ruta) {
  const HANDLE nombrado =
      ::CreateFileW(ruta.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (nombrado == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const bool mismo = Identidad(h, a) && Identidad(nombrado, b) &&
                     a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                     a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  ::CloseHandle(nombrado);
  return mismo;
}

}  // namespace

TCerrojoDatos::TCerrojoDatos() : FAsas(std::make_unique<TAsas>()) {}

TCerrojoDatos::~TCerrojoDatos() { Suelta(); }

TCerrojoDatos::TToma TCerrojoDatos::Toma(const std::filesystem::path& ruta) {
  Suelta();
  const std::filesystem::path cerrojo = EligeCerrojo(ruta);
  if (cerrojo.empty()) return {};
  CreaCarpetaPrivada(cerrojo.parent_path());
  for (int intento = 0; intento < 200; ++intento) {
    const HANDLE h = ::CreateFileW(cerrojo.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // A lock file whose removal is pending cannot be opened until its last holder closes
      // it, an instant later; anything else leaves nobody to tell apart.
      if (::GetLastError() == ERROR_ACCESS_DENIED) {
        ::Sleep(1);
        continue;
      }
      return {};
    }
    OVERLAPPED desde{};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &desde)) {
      const DWORD error = ::GetLastError();
      ::CloseHandle(h);
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION)
        return {TQuien::OtraCopia, {}};
      return {};
    }
    if (SigueEnSuSitio(h, cerrojo)) {
      FAsas->Cerrojo = h;
      return {};
    }
    ::CloseHandle(h);  // its owner removed it as we took it: the next one is the real one
  }
  return {};
}

void TCerrojoDatos::Renueva() {}

void TCerrojoDatos::Suelta() {
  if (FAsas->Cerrojo == INVALID_HANDLE_VALUE) return;
  // Removed while still held. With POSIX semantics the name goes at once, so that a copy
  // starting now makes a new one rather than waiting for the last handle of this one (a copy
  // that opened it just before holds one); else it goes when the last handle is closed.
  // (Windows 10's FILE_DISPOSITION_INFO_EX, named here: the headers give it to newer targets.)
  struct {
    DWORD Flags;
  } ya{0x1 | 0x2};  // FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS
  constexpr auto InformacionBorradoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
  if (!::SetFileInformationByHandle(FAsas->Cerrojo, InformacionBorradoEx, &ya, sizeof ya)) {
    FILE_DISPOSITION_INFO borrar{};
    borrar.DeleteFile = TRUE;
    ::SetFileInformationByHandle(FAsas->Cerrojo, FileDispositionInfo, &borrar, sizeof borrar);
  }
  ::CloseHandle(FAsas->Cerrojo);
  FAsas->Cerrojo = INVALID_HANDLE_VALUE;
}

}  // namespace ostrel

// State files on Windows: opened without following a reparse point, written through a flushed
// MoveFileEx. Windows keeps no FIFO at a file's name; the owner is not checked here (a folder
// in the user's profile, or the list's own, is as far as the list itself is trusted).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "fichero_estado.h"

namespace ostrel {

namespace {

// Reads and replaces one small file per call through Win32 handles, with no state kept between
// calls. Reading looks at the name's attributes first, opens the file only when they show neither
// a folder nor a reparse point, and then loads a bounded number of bytes. Writing fills and
// flushes a temporary file in the target's folder, closes it, clears an empty folder from the name
// and moves the file there. TAsa owns each handle, and Fallo sorts the system's error numbers into
// the classes callers see.
class TAsa {
 public:
  explicit TAsa(HANDLE h) : FH(h) {}
  ~TAsa() { Cierra(); }
  TAsa(const TAsa&) = delete;
  TAsa& operator=(const TAsa&) = delete;
  HANDLE H() const { return FH; }
  bool Valida() const { return FH != INVALID_HANDLE_VALUE; }
  // Marks the handle invalid after closing, so the destructor's later call does nothing. An
  // invalid handle counts as closed well.
  bool Cierra() {
    const bool bien = !Valida() || ::CloseHandle(FH);
    FH = INVALID_HANDLE_VALUE;
    return bien;
  }

 private:
  HANDLE FH;
};

TEscrituraEstado Fallo(DWORD error) {
  const int codigo = static_cast<int>(error);
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return {TEscrituraEstado::SinPermiso, codigo};
    case ERROR_WRITE_PROTECT:
      return {TEscrituraEstado::SoloLectura, codigo};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {TEscrituraEstado::Lleno, codigo};
    case ERROR_DIR_NOT_EMPTY:
      return {TEscrituraEstado::Carpeta, codigo};
    default:
      return {TEscrituraEstado::Otro, codigo};
  }
}

}  // namespace

TLecturaEstado LeeEstado(const std::filesystem::path& ruta, std::size_t maximo) {
  TLecturaEstado lectura;
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // A missing file or a missing folder on the way to it leaves Clase as Ninguno; other errors
    // become Fallo.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      lectura.Clase = TLecturaEstado::Fallo;
    return lectura;
  }
  if (atributos & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) {
    lectura.Clase = TLecturaEstado::NoNormal;
    return lectura;
  }
  // Full sharing lets other processes write, rename or delete the file while it is open here. The
  // reparse flag opens a link itself, should one have taken the name since the attributes were
  // read.
  const TAsa fichero(::CreateFileW(ruta.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!fichero.Valida()) {
    lectura.Clase = TLecturaEstado::Fallo;
    return lectura;
  }
  if (::GetFileType(fichero.H()) != FILE_TYPE_DISK) {
    lectura.Clase = TLecturaEstado::NoNormal;
    return lectura;
  }
  // The extra byte shows that a file exceeds the limit: with maximo 16, a longer file gives 17
  // bytes.
  lectura.Bytes.resize(maximo + 1);
  std::size_t leidos = 0;
  while (leidos < lectura.Bytes.size()) {
    DWORD n = 0;
    if (!::ReadFile(fichero.H(), lectura.Bytes.data() + leidos,
                    static_cast<DWORD>(lectura.Bytes.size() - leidos), &n, nullptr)) {
      lectura.Clase = TLecturaEstado::Fallo;
      lectura.Bytes.clear();
      return lectura;
    }
    // A successful read of zero bytes is the end of the file; shorter reads before it just advance
    // leidos.
    if (n == 0) break;
    leidos += n;
  }
  lectura.Bytes.resize(leidos);
  lectura.Clase = TLecturaEstado::Leido;
  return lectura;
}

TEscrituraEstado EscribeEstado(const std::filesystem::path& ruta, const std::string& bytes) {
  const std::filesystem::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : L".";
  std::filesystem::path temporal;
  HANDLE creado = INVALID_HANDLE_VALUE;
  // The process number keeps two processes apart and the counter steps past names already taken:
  // for "estado" in process 4120 the tries are ".estado.nuevo-4120-0", then "-1" and so on.
  for (unsigned intento = 0; creado == INVALID_HANDLE_VALUE; ++intento) {
    temporal =
        carpeta / (L"." + ruta.filename().wstring() + L".nuevo-" +
                   std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(intento));
    // CREATE_NEW fails on an existing name instead of opening it, and a share mode of 0 keeps
    // others out until the handle is closed.
    creado = ::CreateFileW(temporal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
    // Just a taken name is tried again, and no longer once intento passes 100; another error ends
    // the loop at once.
    if (creado == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || intento > 100))
      return Fallo(::GetLastError());
  }
  TAsa nuevo(creado);
  DWORD escritos = 0;
  const bool escrito =
      ::WriteFile(nuevo.H(), bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr) &&
      escritos == bytes.size() && ::FlushFileBuffers(nuevo.H());
  // Saved now, because closing the handle and deleting the file can replace the last error.
  const DWORD errorEscritura = escrito ? 0 : ::GetLastError();
  // Cierra stands first so that it runs even after a failed write: the unshared handle must be
  // closed before the file can be deleted or moved.
  if (!nuevo.Cierra() || !escrito) {
    ::DeleteFileW(temporal.c_str());
    return Fallo(errorEscritura ? errorEscritura : ::GetLastError());
  }
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would pass
  // for a folder.
  const bool hayCarpeta =
      atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
  if (hayCarpeta && !::RemoveDirectoryW(ruta.c_str())) {  // only an empty one goes
    ::DeleteFileW(temporal.c_str());
    return {TEscrituraEstado::Carpeta, static_cast<int>(::GetLastError())};
  }
  // MoveFileExW does not replace a folder, hence the removal above. Write-through makes the call
  // wait until the move is on disk.
  if (!::MoveFileExW(temporal.c_str(), ruta.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = ::GetLastError();
    ::DeleteFileW(temporal.c_str());
    return Fallo(error);
  }
  return {};
}

}  // namespace ostrel

// Win32 file layer: wide paths, and GetLastError codes passed on as the classic codes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <string>

#include "errores.h"
#include "fichero_datos.h"

namespace ostrel {
namespace {

TGanchoGuardado GanchoGuardado;

// While the file is open other programs may still read and write it.
constexpr DWORD Compartido = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The attributes a save carries over to the new file; read-only never gets that far.
constexpr DWORD AtributosConservados = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Falla(unsigned long codigo) {
  throw TErrorEntradaSalida(CodigoDeErrorWindows(codigo));
}
[[noreturn]] void FallaUltimo() { Falla(::GetLastError()); }

// The seam first; only then the real call, whose failure throws.
template <class F>
void Paso(TPasoGuardado paso, F&& llamada) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(paso)) Falla(static_cast<unsigned long>(inyectado));
  }
  if (!llamada()) FallaUltimo();
}

class TAsa {
 public:
  explicit TAsa(HANDLE asa) : FAsa(asa) {}
  TAsa(const TAsa&) = delete;
  TAsa& operator=(const TAsa&) = delete;
  ~TAsa() { Suelta(); }
  bool Valida() const { return FAsa != INVALID_HANDLE_VALUE; }
  HANDLE Asa() const { return FAsa; }
  // Closes now, so that a failing close is seen.
  void Cierra() {
    const HANDLE asa = FAsa;
    FAsa = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(asa)) FallaUltimo();
  }
  void Suelta() {
    if (Valida()) ::CloseHandle(FAsa);
    FAsa = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE FAsa;
};

void LeeTodo(HANDLE asa, void* destino, std::size_t tamano) {
  auto* p = static_cast<unsigned char*>(destino);
  while (tamano > 0) {
    DWORD leido = 0;
    if (!::ReadFile(asa, p, static_cast<DWORD>(tamano), &leido, nullptr)) FallaUltimo();
    if (leido == 0) throw TErrorEntradaSalida(100);  // the file shrank under us
    p += leido;
    tamano -= leido;
  }
}

bool EscribeTodo(HANDLE asa, const void* origen, std::size_t tamano) {
  const auto* p = static_cast<const unsigned char*>(origen);
  while (tamano > 0) {
    DWORD escrito = 0;
    if (!::WriteFile(asa, p, static_cast<DWORD>(tamano), &escrito, nullptr)) return false;
    p += escrito;
    tamano -= escrito;
  }
  return true;
}

std::wstring NombreTemporal(const std::filesystem::path& ruta) {
  static std::atomic<unsigned> contador{0};
  return ruta.native() + L".nuevo-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(contador++) + L"-" + std::to_wstring(::GetTickCount() % 1000000);
}

}  // namespace

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo) {
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return SinFichero;
    Falla(error);
  }
  if (atributos & FILE_ATTRIBUTE_DIRECTORY) return SinFichero;

  const DWORD acceso =
      modo == TModoLectura::Escritura ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  TAsa fichero(::CreateFileW(ruta.c_str(), acceso, Compartido, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!fichero.Valida()) FallaUltimo();
  LARGE_INTEGER tamano{};
  if (!::GetFileSizeEx(fichero.Asa(), &tamano)) FallaUltimo();
  const std::size_t registros = static_cast<std::size_t>(tamano.QuadPart) / TamanoAviso;
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  for (std::size_t k = 0; k < registros; ++k) {
    LeeTodo(fichero.Asa(), &destino[k], TamanoAviso);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  fichero.Cierra();
  return registros;
}

void EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen, std::size_t n) {
  // Refuse a file we may not write (read-only, a folder, held without sharing) before the
  // replace could silently go over it; its attributes pass on to the new file.
  DWORD atributos = FILE_ATTRIBUTE_NORMAL;
  {
    TAsa actual(::CreateFileW(ruta.c_str(), GENERIC_WRITE, Compartido, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (actual.Valida()) {
      BY_HANDLE_FILE_INFORMATION datos{};
      if (!::GetFileInformationByHandle(actual.Asa(), &datos)) FallaUltimo();
      if (datos.dwFileAttributes & AtributosConservados)
        atributos = datos.dwFileAttributes & AtributosConservados;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
      FallaUltimo();
    }
  }

  const std::wstring temporal = NombreTemporal(ruta);
  HANDLE asa = INVALID_HANDLE_VALUE;
  Paso(TPasoGuardado::Crear, [&] {
    asa =
        ::CreateFileW(temporal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, atributos, nullptr);
    return asa != INVALID_HANDLE_VALUE;
  });
  TAsa nuevo(asa);
  try {
    for (std::size_t k = 0; k < n; ++k) {
      TAviso registro = origen[k];
      IntercambiaOrdenSiHaceFalta(registro);
      Paso(TPasoGuardado::Escribir,
           [&] { return EscribeTodo(nuevo.Asa(), &registro, TamanoAviso); });
    }
    Paso(TPasoGuardado::Volcar, [&] { return ::FlushFileBuffers(nuevo.Asa()) != 0; });
    nuevo.Cierra();
    Paso(TPasoGuardado::Reemplazar, [&] {
      return ::MoveFileExW(temporal.c_str(), ruta.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
  } catch (...) {
    nuevo.Suelta();  // an open file cannot be deleted
    ::DeleteFileW(temporal.c_str());
    throw;
  }
}

}  // namespace ostrel

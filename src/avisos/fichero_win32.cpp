// Win32 file layer: wide paths, and GetLastError codes passed on as the classic codes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwctype>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "errores.h"
#include "fichero_datos.h"
#include "ruta_datos.h"

namespace ostrel {
namespace {

TGanchoGuardado GanchoGuardado;
TGanchoLectura GanchoLectura;

// While the file is open other programs may still read and write it.
constexpr DWORD Compartido = FILE_SHARE_READ | FILE_SHARE_WRITE;

// What the new file starts with; ReplaceFileW keeps them too, where Wine's does not.
constexpr DWORD AtributosConservados = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Falla(unsigned long codigo) {
  throw TErrorEntradaSalida(CodigoDeErrorWindows(codigo));
}
[[noreturn]] void FallaUltimo() { Falla(::GetLastError()); }

// The seam first, then the real call: the error of the failure, or 0 when it went through.
template <class F>
unsigned long Intenta(TPasoGuardado paso, F&& llamada) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(paso)) return static_cast<unsigned long>(inyectado);
  }
  return llamada() ? 0 : ::GetLastError();
}

template <class F>
void Paso(TPasoGuardado paso, F&& llamada) {
  if (const unsigned long error = Intenta(paso, llamada)) Falla(error);
}

class TAsa {
 public:
  explicit TAsa(HANDLE asa = INVALID_HANDLE_VALUE) : FAsa(asa) {}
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
  // Hands the handle over to the caller.
  HANDLE Libera() {
    const HANDLE asa = FAsa;
    FAsa = INVALID_HANDLE_VALUE;
    return asa;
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

bool LeeResto(HANDLE asa, std::string& bytes) {
  char bloque[4096];
  for (;;) {
    DWORD leido = 0;
    if (!::ReadFile(asa, bloque, sizeof bloque, &leido, nullptr)) return false;
    if (leido == 0) return true;
    bytes.append(bloque, leido);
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

bool AlPrincipio(HANDLE asa) { return ::SetFilePointer(asa, 0, nullptr, FILE_BEGIN) == 0; }

bool ReescribeEnSitio(HANDLE asa, const std::string& bytes) {
  return AlPrincipio(asa) && EscribeTodo(asa, bytes.data(), bytes.size()) && ::SetEndOfFile(asa) &&
         ::FlushFileBuffers(asa);
}

std::filesystem::path Carpeta(const std::filesystem::path& ruta) {
  return ruta.has_parent_path() ? ruta.parent_path() : std::filesystem::path(L".");
}

const char* Clase(DWORD tipo) {
  switch (tipo) {
    case FILE_TYPE_CHAR:
      return "un dispositivo (como CON o NUL)";
    case FILE_TYPE_PIPE:
      return "una tubería";
    default:
      return "algo que no está en el disco";
  }
}

// A device or a pipe told by its name alone: the system's reserved names (with any extension,
// in any folder) and the pipes' own namespace. Opening them could wait or fail oddly.
const char* ClaseSegunNombre(const std::filesystem::path& ruta) {
  const std::wstring& texto = ruta.native();
  auto empieza = [&](std::wstring_view prefijo) {
    return texto.size() >= prefijo.size() &&
           ::CompareStringOrdinal(texto.data(), static_cast<int>(prefijo.size()), prefijo.data(),
                                  static_cast<int>(prefijo.size()), TRUE) == CSTR_EQUAL;
  };
  if (empieza(L"\\\\.\\pipe\\") || empieza(L"\\\\?\\pipe\\")) return Clase(FILE_TYPE_PIPE);
  std::wstring base = ruta.filename().native();
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = static_cast<wchar_t>(::towupper(c));
  static constexpr std::wstring_view Reservados[] = {L"CON", L"PRN",    L"AUX",
                                                     L"NUL", L"CONIN$", L"CONOUT$"};
  for (const auto reservado : Reservados)
    if (base == reservado) return Clase(FILE_TYPE_CHAR);
  if (base.size() == 4 && (base.starts_with(L"COM") || base.starts_with(L"LPT")) &&
      base[3] >= L'0' && base[3] <= L'9')
    return Clase(FILE_TYPE_CHAR);
  return nullptr;
}

// Opens the disk file at ruta (none: an invalid handle), refusing devices and pipes and, when
// it is opened for writing, a read-only file: the attribute binds every user here.
HANDLE AbreNormal(const std::filesystem::path& ruta, DWORD acceso) {
  if (const char* clase = ClaseSegunNombre(ruta))
    throw TErrorFicheroBloqueado(TextoNoEsFichero(ruta, clase));
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return INVALID_HANDLE_VALUE;
    Falla(error);
  }
  if (atributos & FILE_ATTRIBUTE_DIRECTORY) Falla(ERROR_ACCESS_DENIED);
  if ((acceso & GENERIC_WRITE) && (atributos & FILE_ATTRIBUTE_READONLY)) Falla(ERROR_ACCESS_DENIED);
  TAsa asa(::CreateFileW(ruta.c_str(), acceso, Compartido, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!asa.Valida()) FallaUltimo();
  const DWORD tipo = ::GetFileType(asa.Asa());
  if (tipo != FILE_TYPE_DISK) throw TErrorFicheroBloqueado(TextoNoEsFichero(ruta, Clase(tipo)));
  return asa.Libera();
}

// The file an open handle finally names, links followed; the path itself if the system
// cannot say.
std::filesystem::path RutaFinal(HANDLE asa, const std::filesystem::path& ruta) {
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD largo =
        ::GetFinalPathNameByHandleW(asa, final.data(), static_cast<DWORD>(final.size()), 0);
    if (largo == 0) return ruta;
    if (largo < final.size()) {
      final.resize(largo);
      return final;
    }
    final.resize(largo + 1);
  }
}

std::int64_t Tiempo(const FILETIME& t) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 |
                                   t.dwLowDateTime);
}

THuella Huella(HANDLE asa, std::uint64_t suma) {
  BY_HANDLE_FILE_INFORMATION datos{};
  if (!::GetFileInformationByHandle(asa, &datos)) FallaUltimo();
  const std::uint64_t tamano =
      static_cast<std::uint64_t>(datos.nFileSizeHigh) << 32 | datos.nFileSizeLow;
  return {true, tamano, Tiempo(datos.ftLastWriteTime), suma};
}

std::wstring LetrasAlAzar() {
  static std::mt19937_64 azar{std::random_device{}() ^ ::GetCurrentProcessId()};
  static constexpr wchar_t Letras[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring letras;
  for (int i = 0; i < 6; ++i) letras += Letras[azar() % (std::size(Letras) - 1)];
  return letras;
}

enum class TReemplazo { Hecho, PierdeIdentidad };

// The usual save: a new file beside the target, flushed, then ReplaceFileW, which keeps the old
// file's attributes, access list and alternate streams. A failure leaves the old file.
TReemplazo PorReemplazo(const std::filesystem::path& destino, bool existe, DWORD atributos,
                        const std::string& bytes, THuella& huella) {
  const std::filesystem::path carpeta = Carpeta(destino);
  const TNombreFichero prefijo = PrefijoTemporal(destino.filename().native());
  std::filesystem::path temporal;
  HANDLE creado = INVALID_HANDLE_VALUE;
  for (int intento = 0; creado == INVALID_HANDLE_VALUE; ++intento) {
    temporal = carpeta / (prefijo + LetrasAlAzar());
    const unsigned long error = Intenta(TPasoGuardado::Crear, [&] {
      creado = ::CreateFileW(temporal.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             atributos, nullptr);
      return creado != INVALID_HANDLE_VALUE;
    });
    if (error == ERROR_FILE_EXISTS && intento < 100) continue;
    if (error == ERROR_ACCESS_DENIED && existe) return TReemplazo::PierdeIdentidad;
    if (error) Falla(error);
  }
  TAsa nuevo(creado);
  try {
    for (std::size_t k = 0; k < bytes.size(); k += TamanoAviso)
      Paso(TPasoGuardado::Escribir,
           [&] { return EscribeTodo(nuevo.Asa(), bytes.data() + k, TamanoAviso); });
    Paso(TPasoGuardado::Volcar, [&] { return ::FlushFileBuffers(nuevo.Asa()) != 0; });
    nuevo.Cierra();
    Paso(TPasoGuardado::Reemplazar, [&] {
      if (!existe)
        return ::MoveFileExW(temporal.c_str(), destino.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
      // A program holding the file without sharing its deletion stops the replace; asked
      // first, so that the replace never starts (Wine's would leave a file of its own).
      TAsa prueba(::CreateFileW(destino.c_str(), DELETE, Compartido | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!prueba.Valida()) return false;
      prueba.Suelta();
      return ::ReplaceFileW(destino.c_str(), temporal.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    });
  } catch (...) {
    nuevo.Suelta();  // an open file cannot be deleted
    ::DeleteFileW(temporal.c_str());
    throw;
  }
  TAsa escrito(::CreateFileW(destino.c_str(), GENERIC_READ, Compartido, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  huella = escrito.Valida() ? Huella(escrito.Asa(), SumaBytes(bytes.data(), bytes.size()))
                            : THuella{true, bytes.size(), 0, SumaBytes(bytes.data(), bytes.size())};
  return TReemplazo::Hecho;
}

void EscribeCopia(const std::filesystem::path& copia, const std::string& bytes) {
  if (copia.empty()) Falla(ERROR_ACCESS_DENIED);
  CreaCarpetaPrivada(copia.parent_path());
  const unsigned long error = Intenta(TPasoGuardado::Copia, [&] {
    TAsa asa(::CreateFileW(copia.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!asa.Valida() || !EscribeTodo(asa.Asa(), bytes.data(), bytes.size()) ||
        !::FlushFileBuffers(asa.Asa()))
      return false;
    asa.Cierra();
    return true;
  });
  if (error) {
    ::DeleteFileW(copia.c_str());
    Falla(error);
  }
}

// The save that keeps the file itself (several links, a folder we cannot write): the records
// go first to a flushed copy in the user's data folder, then over the file's own bytes.
THuella EnSitio(const std::filesystem::path& destino, HANDLE asa, const std::string& bytes) {
  std::string viejos;
  if (!AlPrincipio(asa) || !LeeResto(asa, viejos)) FallaUltimo();
  const std::filesystem::path copia = RutaCopiaGuardado(destino);
  EscribeCopia(copia, bytes);

  unsigned long error = AlPrincipio(asa) ? 0 : ::GetLastError();
  for (std::size_t k = 0; !error && k < bytes.size(); k += TamanoAviso)
    error = Intenta(TPasoGuardado::Escribir,
                    [&] { return EscribeTodo(asa, bytes.data() + k, TamanoAviso); });
  if (!error)
    error = Intenta(TPasoGuardado::Volcar,
                    [&] { return ::SetEndOfFile(asa) && ::FlushFileBuffers(asa); });
  if (!error) {
    ::DeleteFileW(copia.c_str());
    return Huella(asa, SumaBytes(bytes.data(), bytes.size()));
  }
  if (!Intenta(TPasoGuardado::Restaurar, [&] { return ReescribeEnSitio(asa, viejos); })) {
    ::DeleteFileW(copia.c_str());
    Falla(error);
  }
  throw TErrorEntradaSalida(CodigoDeErrorWindows(error), TextoCopiaGuardada(copia));
}

bool Repara(const std::filesystem::path& destino, HANDLE asa) {
  bool completado = false;
  if (asa != INVALID_HANDLE_VALUE) {
    const std::filesystem::path copia = RutaCopiaGuardado(destino);
    TAsa origen(copia.empty() ? INVALID_HANDLE_VALUE
                              : ::CreateFileW(copia.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (origen.Valida()) {
      std::string bytes;
      if (!LeeResto(origen.Asa(), bytes) || !ReescribeEnSitio(asa, bytes))
        throw TErrorEntradaSalida(CodigoDeErrorWindows(::GetLastError()),
                                  TextoCopiaGuardada(copia));
      origen.Suelta();
      ::DeleteFileW(copia.c_str());
      completado = true;
    }
  }
  const TNombreFichero nombre = destino.filename().native();
  const std::filesystem::path patron = Carpeta(destino) / (PrefijoTemporal(nombre) + L"*");
  WIN32_FIND_DATAW hallado{};
  const HANDLE busqueda = ::FindFirstFileW(patron.c_str(), &hallado);
  if (busqueda == INVALID_HANDLE_VALUE) return completado;
  do {
    if (!(hallado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        EsTemporalPropio(hallado.cFileName, nombre))
      ::DeleteFileW((Carpeta(destino) / hallado.cFileName).c_str());
  } while (::FindNextFileW(busqueda, &hallado));
  ::FindClose(busqueda);
  return completado;
}

}  // namespace

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }
void FijaGanchoLectura(TGanchoLectura gancho) { GanchoLectura = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo, THuella* huella, bool* completado) {
  if (huella) *huella = {};
  if (completado) *completado = false;
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY))
    return SinFichero;
  const bool escritura = modo == TModoLectura::Escritura;
  TAsa fichero(AbreNormal(ruta, escritura ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ));
  if (escritura) {
    const bool hecho =
        Repara(fichero.Valida() ? RutaFinal(fichero.Asa(), ruta) : ruta, fichero.Asa());
    if (completado) *completado = hecho;
  }
  if (!fichero.Valida()) return SinFichero;
  LARGE_INTEGER tamano{};
  if (!::GetFileSizeEx(fichero.Asa(), &tamano)) FallaUltimo();
  const std::size_t registros = static_cast<std::size_t>(tamano.QuadPart) / TamanoAviso;
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  if (!AlPrincipio(fichero.Asa())) FallaUltimo();
  std::uint64_t suma = 0;
  for (std::size_t k = 0; k < registros; ++k) {
    if (GanchoLectura) {
      if (const int inyectado = GanchoLectura(k)) Falla(static_cast<unsigned long>(inyectado));
    }
    LeeTodo(fichero.Asa(), &destino[k], TamanoAviso);
    suma = SumaBytes(&destino[k], TamanoAviso, suma);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  std::string resto;
  if (!LeeResto(fichero.Asa(), resto)) FallaUltimo();
  if (!resto.empty()) suma = SumaBytes(resto.data(), resto.size(), suma);
  const THuella leida = Huella(fichero.Asa(), suma);
  fichero.Cierra();
  if (huella) *huella = leida;
  return registros;
}

THuella HuellaFicheroDatos(const std::filesystem::path& ruta) {
  TAsa fichero(::CreateFileW(ruta.c_str(), GENERIC_READ, Compartido | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!fichero.Valida()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    Falla(error);
  }
  if (::GetFileType(fichero.Asa()) != FILE_TYPE_DISK) return {true, 0, 0, 1};
  std::string bytes;
  if (!LeeResto(fichero.Asa(), bytes)) FallaUltimo();
  return Huella(fichero.Asa(), SumaBytes(bytes.data(), bytes.size()));
}

THuella EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen,
                            std::size_t n) {
  const std::string bytes = BytesDe(origen, n);
  TAsa actual(AbreNormal(ruta, GENERIC_READ | GENERIC_WRITE));
  const bool existe = actual.Valida();
  const std::filesystem::path destino = existe ? RutaFinal(actual.Asa(), ruta) : ruta;
  THuella huella;
  DWORD atributos = FILE_ATTRIBUTE_NORMAL;
  if (existe) {
    BY_HANDLE_FILE_INFORMATION datos{};
    if (!::GetFileInformationByHandle(actual.Asa(), &datos)) FallaUltimo();
    // A second name for the file would keep the old list: rewrite the file itself.
    if (datos.nNumberOfLinks > 1) return EnSitio(destino, actual.Asa(), bytes);
    if (datos.dwFileAttributes & AtributosConservados)
      atributos = datos.dwFileAttributes & AtributosConservados;
    actual.Suelta();  // ReplaceFileW needs the file free
  }
  if (PorReemplazo(destino, existe, atributos, bytes, huella) == TReemplazo::Hecho) return huella;
  TAsa otraVez(AbreNormal(destino, GENERIC_READ | GENERIC_WRITE));
  if (!otraVez.Valida()) Falla(ERROR_FILE_NOT_FOUND);
  return EnSitio(destino, otraVez.Asa(), bytes);
}

}  // namespace ostrel

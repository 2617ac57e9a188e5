// The file layer's system calls on Windows: wide paths, and GetLastError codes passed on as the
// classic codes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <sddl.h>

#include <cwctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "errores.h"
#include "fichero_sistema.h"
#include "textos.h"

namespace ostrel::sistema {
namespace {

// While the file is open other programs may still read and write it.
constexpr DWORD Compartido = FILE_SHARE_READ | FILE_SHARE_WRITE;

// What the new file starts with; ReplaceFileW keeps them too, where Wine's does not.
constexpr DWORD AtributosConservados = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Falla(unsigned long codigo) {
  throw TErrorEntradaSalida(CodigoDeErrorWindows(codigo));
}
[[noreturn]] void FallaUltimo() { Falla(::GetLastError()); }

// A handle is kept as the integer both systems' files share.
HANDLE Asa(const TFichero& fichero) {
  return reinterpret_cast<HANDLE>(fichero.Valor());  // NOLINT(performance-no-int-to-ptr)
}
TFichero Fichero(HANDLE asa) { return TFichero(reinterpret_cast<std::intptr_t>(asa)); }

HANDLE Abre(const std::filesystem::path& ruta, DWORD acceso, DWORD compartido) {
  return ::CreateFileW(ruta.c_str(), acceso, compartido, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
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

std::int64_t Tiempo(const FILETIME& t) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 |
                                   t.dwLowDateTime);
}

}  // namespace

void TFichero::Cierra() {
  const HANDLE asa = Asa(*this);
  FValor = Ninguno;
  if (!::CloseHandle(asa)) FallaUltimo();
}

void TFichero::Suelta() {
  if (Valido()) ::CloseHandle(Asa(*this));
  FValor = Ninguno;
}

int UltimoError() { return static_cast<int>(::GetLastError()); }
int Clasico(int error) { return CodigoDeErrorWindows(static_cast<unsigned long>(error)); }
bool EsYaExiste(int error) { return error == ERROR_FILE_EXISTS; }
bool EsSinPermiso(int error) { return error == ERROR_ACCESS_DENIED; }
int ErrorSinPermiso() { return ERROR_ACCESS_DENIED; }

bool Estado(const TFichero& fichero, TEstado& estado) {
  BY_HANDLE_FILE_INFORMATION datos{};
  if (!::GetFileInformationByHandle(Asa(fichero), &datos)) return false;
  estado = {static_cast<std::uint64_t>(datos.nFileSizeHigh) << 32 | datos.nFileSizeLow,
            Tiempo(datos.ftLastWriteTime), datos.nNumberOfLinks};
  return true;
}

bool EstadoDe(const std::filesystem::path& ruta, TEstado& estado) {
  const TFichero fichero = Fichero(Abre(ruta, GENERIC_READ, Compartido));
  return fichero.Valido() && Estado(fichero, estado);
}

namespace {
// A file that its rights (a folder's or its own access list) or its disk keep from being
// written, and that can be read: said as such, so that it can be shown read-only.
void RechazaSiSoloSeLee(const std::filesystem::path& ruta, DWORD error) {
  if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) return;
  if (!Fichero(Abre(ruta, GENERIC_READ, Compartido)).Valido()) {
    ::SetLastError(error);
    return;
  }
  throw TErrorSoloLectura(CodigoDeErrorWindows(error), error == ERROR_WRITE_PROTECT
                                                           ? TSinEscritura::Disco
                                                           : TSinEscritura::Permisos);
}
}  // namespace

// Refuses devices and pipes and, when it is opened for writing, a read-only file: the
// attribute binds every user here.
TFichero AbreNormal(const std::filesystem::path& ruta, bool escritura) {
  if (const char* clase = ClaseSegunNombre(ruta))
    throw TErrorFicheroBloqueado(TextoNoEsFichero(ruta, clase));
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return TFichero();
    Falla(error);
  }
  if (atributos & FILE_ATTRIBUTE_DIRECTORY) Falla(ERROR_ACCESS_DENIED);
  if (escritura && (atributos & FILE_ATTRIBUTE_READONLY))
    throw TErrorSoloLectura(CodigoDeErrorWindows(ERROR_ACCESS_DENIED), TSinEscritura::Atributo);
  TFichero fichero =
      Fichero(Abre(ruta, escritura ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, Compartido));
  if (!fichero.Valido() && escritura) RechazaSiSoloSeLee(ruta, ::GetLastError());
  if (!fichero.Valido()) FallaUltimo();
  const DWORD tipo = ::GetFileType(Asa(fichero));
  if (tipo != FILE_TYPE_DISK) throw TErrorFicheroBloqueado(TextoNoEsFichero(ruta, Clase(tipo)));
  return fichero;
}

bool EsCarpeta(const std::filesystem::path& ruta) {
  const DWORD atributos = ::GetFileAttributesW(ruta.c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// What the open file finally names; the path itself when there is no file or the system
// cannot say.
std::filesystem::path RutaFinal(const std::filesystem::path& ruta, const TFichero& abierto) {
  if (!abierto.Valido()) return ruta;
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD largo = ::GetFinalPathNameByHandleW(Asa(abierto), final.data(),
                                                    static_cast<DWORD>(final.size()), 0);
    if (largo == 0) return ruta;
    if (largo < final.size()) {
      final.resize(largo);
      return final;
    }
    final.resize(largo + 1);
  }
}

TFichero AbreParaHuella(const std::filesystem::path& ruta, THuella& sinLeer) {
  sinLeer = {};
  TFichero fichero = Fichero(Abre(ruta, GENERIC_READ, Compartido | FILE_SHARE_DELETE));
  if (!fichero.Valido()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return fichero;
    Falla(error);
  }
  if (::GetFileType(Asa(fichero)) != FILE_TYPE_DISK) {
    sinLeer = {true, 0, 0, 1};
    fichero.Suelta();
  }
  return fichero;
}

bool AlPrincipio(const TFichero& fichero) {
  return ::SetFilePointer(Asa(fichero), 0, nullptr, FILE_BEGIN) == 0;
}

bool LeeTodo(const TFichero& fichero, void* destino, std::size_t tamano) {
  auto* p = static_cast<unsigned char*>(destino);
  while (tamano > 0) {
    DWORD leido = 0;
    if (!::ReadFile(Asa(fichero), p, static_cast<DWORD>(tamano), &leido, nullptr)) return false;
    if (leido == 0) throw TErrorEntradaSalida(100);  // the file shrank under us
    p += leido;
    tamano -= leido;
  }
  return true;
}

bool LeeResto(const TFichero& fichero, std::string& bytes, std::size_t maximo) {
  char bloque[4096];
  while (bytes.size() <= maximo) {
    DWORD leido = 0;
    if (!::ReadFile(Asa(fichero), bloque, sizeof bloque, &leido, nullptr)) return false;
    if (leido == 0) return true;
    bytes.append(bloque, leido);
  }
  return true;
}

bool EscribeTodo(const TFichero& fichero, const void* origen, std::size_t tamano) {
  const auto* p = static_cast<const unsigned char*>(origen);
  while (tamano > 0) {
    DWORD escrito = 0;
    if (!::WriteFile(Asa(fichero), p, static_cast<DWORD>(tamano), &escrito, nullptr)) return false;
    p += escrito;
    tamano -= escrito;
  }
  return true;
}

bool Trunca(const TFichero& fichero, std::uint64_t tamano) {
  LARGE_INTEGER posicion{};
  posicion.QuadPart = static_cast<LONGLONG>(tamano);
  return ::SetFilePointerEx(Asa(fichero), posicion, nullptr, FILE_BEGIN) &&
         ::SetEndOfFile(Asa(fichero));
}

bool Vuelca(const TFichero& fichero) { return ::FlushFileBuffers(Asa(fichero)) != 0; }

// The new file starts with the old one's attributes (ReplaceFileW brings the rest).
int CreaNuevo(const std::filesystem::path& ruta, const TFichero& modelo, TFichero& creado) {
  DWORD atributos = FILE_ATTRIBUTE_NORMAL;
  BY_HANDLE_FILE_INFORMATION datos{};
  if (modelo.Valido() && ::GetFileInformationByHandle(Asa(modelo), &datos) &&
      (datos.dwFileAttributes & AtributosConservados))
    atributos = datos.dwFileAttributes & AtributosConservados;
  creado = Fichero(::CreateFileW(ruta.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 atributos, nullptr));
  return creado.Valido() ? 0 : static_cast<int>(::GetLastError());
}

bool DaIdentidad(const TFichero&, const TFichero&) { return true; }

bool EsNoReemplazable(int) { return false; }

bool CarpetaSoloAnade(const std::filesystem::path&) { return false; }

// ReplaceFileW keeps the old file's attributes, access list and alternate streams; it needs
// the old file closed.
bool Reemplaza(const std::filesystem::path& temporal, const std::filesystem::path& destino,
               TFichero& actual, bool&) {
  if (!actual.Valido())
    return ::MoveFileExW(temporal.c_str(), destino.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  actual.Suelta();
  // A program holding the file without sharing its deletion stops the replace; asked first,
  // so that the replace never starts (Wine's would leave a file of its own).
  TFichero prueba = Fichero(Abre(destino, DELETE, Compartido | FILE_SHARE_DELETE));
  if (!prueba.Valido()) return false;
  prueba.Suelta();
  return ::ReplaceFileW(destino.c_str(), temporal.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) != 0;
}

// The replace is written through already; a folder has nothing more to flush here.
bool VuelcaCarpeta(const std::filesystem::path&, bool) { return true; }

bool Renombra(const std::filesystem::path& desde, const std::filesystem::path& hacia) {
  return ::MoveFileExW(desde.c_str(), hacia.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool Borra(const std::filesystem::path& ruta) { return ::DeleteFileW(ruta.c_str()) != 0; }

int CreaCopiaNueva(const std::filesystem::path& ruta, TFichero& creado) {
  creado = Fichero(::CreateFileW(ruta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_HIDDEN, nullptr));
  return creado.Valido() ? 0 : static_cast<int>(::GetLastError());
}

// The folder's inherited access list is what the copy gets; there is no mode to give.
bool DaModo(const TFichero&, const TFichero&) { return true; }

// A link or junction at the name is opened as itself, and refused.
TFichero AbreCopia(const std::filesystem::path& ruta, bool* otraCosa) {
  if (otraCosa) *otraCosa = false;
  TFichero copia = Fichero(::CreateFileW(
      ruta.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!copia.Valido()) {
    const DWORD error = ::GetLastError();
    if (otraCosa && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      *otraCosa = true;
    return copia;
  }
  BY_HANDLE_FILE_INFORMATION datos{};
  if (::GetFileType(Asa(copia)) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(Asa(copia), &datos) ||
      (datos.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    copia.Suelta();
    if (otraCosa) *otraCosa = true;
  }
  return copia;
}

bool Identidad(const TFichero& fichero, TIdentidadFichero& identidad) {
  BY_HANDLE_FILE_INFORMATION datos{};
  if (!::GetFileInformationByHandle(Asa(fichero), &datos)) return false;
  identidad = {datos.dwVolumeSerialNumber,
               static_cast<std::uint64_t>(datos.nFileIndexHigh) << 32 | datos.nFileIndexLow};
  return true;
}

namespace {

// The owner in the file's security descriptor; empty where the file system keeps none (FAT).
std::vector<unsigned char> Dueno(const TFichero& fichero) {
  PSID dueno = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::vector<unsigned char> sid;
  if (::GetSecurityInfo(Asa(fichero), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &dueno, nullptr,
                        nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
      dueno && ::IsValidSid(dueno)) {
    const auto* p = static_cast<const unsigned char*>(dueno);
    sid.assign(p, p + ::GetLengthSid(dueno));
  }
  if (descriptor) ::LocalFree(descriptor);
  return sid;
}

std::vector<unsigned char> UsuarioActual() {
  HANDLE testigo = nullptr;
  std::vector<unsigned char> sid;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &testigo)) return sid;
  DWORD largo = 0;
  ::GetTokenInformation(testigo, TokenUser, nullptr, 0, &largo);
  std::vector<unsigned char> memoria(largo);
  if (largo && ::GetTokenInformation(testigo, TokenUser, memoria.data(), largo, &largo)) {
    const PSID usuario = reinterpret_cast<TOKEN_USER*>(memoria.data())->User.Sid;
    const auto* p = static_cast<const unsigned char*>(usuario);
    sid.assign(p, p + ::GetLengthSid(usuario));
  }
  ::CloseHandle(testigo);
  return sid;
}

bool EsAdministracion(std::vector<unsigned char> sid) {
  return !sid.empty() && (::IsWellKnownSid(sid.data(), WinBuiltinAdministratorsSid) ||
                          ::IsWellKnownSid(sid.data(), WinLocalSystemSid));
}

}  // namespace

// The copy's owner is the data file's, this user (who may write the data file: it is open for
// writing), or the system's administration. Where no owners are kept, none are told apart.
std::string DuenoNoConfiable(const TFichero& copia, const TFichero& datos) {
  std::vector<unsigned char> suyo = Dueno(copia);
  if (suyo.empty() || suyo == Dueno(datos) || suyo == UsuarioActual() || EsAdministracion(suyo))
    return {};
  LPWSTR texto = nullptr;
  std::string nombre = "?";
  if (::ConvertSidToStringSidW(suyo.data(), &texto)) {
    const int largo = ::WideCharToMultiByte(CP_UTF8, 0, texto, -1, nullptr, 0, nullptr, nullptr);
    if (largo > 1) {
      nombre.assign(static_cast<std::size_t>(largo - 1), '\0');
      ::WideCharToMultiByte(CP_UTF8, 0, texto, -1, nombre.data(), largo, nullptr, nullptr);
    }
    ::LocalFree(texto);
  }
  return nombre;
}

// The per-user folder is the user's; beside a portable list, the name carries the user.
bool SoloDeEsteUsuario(const TFichero&) { return true; }

std::string MarcaDe(const TFichero& copia) {
  BY_HANDLE_FILE_INFORMATION datos{};
  if (!::GetFileInformationByHandle(Asa(copia), &datos)) return {};
  return std::to_string(datos.dwVolumeSerialNumber) + " " + std::to_string(datos.nFileIndexHigh) +
         " " + std::to_string(datos.nFileIndexLow) + " " + std::to_string(datos.nFileSizeLow) +
         " " + std::to_string(Tiempo(datos.ftLastWriteTime));
}

// Another owner is another user of the file.
bool OtrosUsan(const TFichero& datos) {
  const std::vector<unsigned char> suyo = Dueno(datos);
  return !suyo.empty() && suyo != UsuarioActual() && !EsAdministracion(suyo);
}

std::vector<TNombreFichero> TemporalesPropios(const std::filesystem::path& carpeta,
                                              const TNombreFichero& nombre) {
  std::vector<TNombreFichero> propios;
  const std::filesystem::path patron = carpeta / (PrefijoTemporal(nombre) + L"*");
  WIN32_FIND_DATAW hallado{};
  const HANDLE busqueda = ::FindFirstFileW(patron.c_str(), &hallado);
  if (busqueda == INVALID_HANDLE_VALUE) return propios;
  do {
    if (!(hallado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        EsTemporalPropio(hallado.cFileName, nombre))
      propios.emplace_back(hallado.cFileName);
  } while (::FindNextFileW(busqueda, &hallado));
  ::FindClose(busqueda);
  return propios;
}

TNombreFichero LetrasAlAzar() {
  static std::mt19937_64 azar{std::random_device{}() ^ ::GetCurrentProcessId()};
  static constexpr wchar_t Letras[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  TNombreFichero letras;
  for (int i = 0; i < 6; ++i) letras += Letras[azar() % (std::size(Letras) - 1)];
  return letras;
}

// UTF-16: never between the two halves of a surrogate pair.
std::size_t FinDeCaracter(const TNombreFichero& nombre, std::size_t fin) {
  if (fin > 0 && nombre[fin] >= 0xDC00 && nombre[fin] <= 0xDFFF) --fin;
  return fin;
}

// The file's own final path comes back as \\?\C:\... (or \\?\UNC\server\...): the same file
// the user names C:\... must get the same copy and lock, whichever form reaches us.
std::filesystem::path SinPrefijoLargo(const std::filesystem::path& ruta) {
  const std::wstring& texto = ruta.native();
  if (texto.rfind(LR"(\\?\UNC\)", 0) == 0) return LR"(\\)" + texto.substr(8);
  if (texto.rfind(LR"(\\?\)", 0) == 0) return texto.substr(4);
  return ruta;
}

}  // namespace ostrel::sistema

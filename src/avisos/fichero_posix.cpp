// The file layer's system calls on POSIX: errno is turned into the classic codes by
// CodigoDeErrno.

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "errores.h"
#include "fichero_sistema.h"
#include "textos.h"

namespace ostrel::sistema {
namespace {

[[noreturn]] void Falla(int numero) { throw TErrorEntradaSalida(CodigoDeErrno(numero)); }

int Fd(const TFichero& fichero) { return static_cast<int>(fichero.Valor()); }

// Never waits on a FIFO or a device, never makes one our terminal.
constexpr int SinEsperas = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

const char* Clase(mode_t modo) {
  if (S_ISFIFO(modo)) return "una tubería con nombre (FIFO)";
  if (S_ISCHR(modo)) return "un dispositivo de caracteres";
  if (S_ISBLK(modo)) return "un dispositivo de bloques";
  if (S_ISSOCK(modo)) return "un socket";
  return "un fichero especial";
}

[[noreturn]] void RechazaNoNormal(const std::filesystem::path& ruta, mode_t modo) {
  throw TErrorFicheroBloqueado(TextoNoEsFichero(ruta, Clase(modo)));
}

// No write bit for anyone: read-only, even for root, who passes every access check.
bool SoloLecturaPorPermisos(const struct stat& datos) { return (datos.st_mode & 0222) == 0; }

std::int64_t Nanosegundos(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

TEstado EstadoDeStat(const struct stat& datos) {
  return {static_cast<std::uint64_t>(datos.st_size), Nanosegundos(datos.st_mtim),
          static_cast<std::uint64_t>(datos.st_nlink)};
}

// Every extended attribute of one file onto another; the access list is one of them.
bool CopiaAtributos(int origen, int destino) {
  std::vector<char> nombres;
  ssize_t largo = 0;
  for (;;) {
    largo = ::flistxattr(origen, nullptr, 0);
    if (largo < 0) return errno == ENOTSUP;  // a file system without them has none to keep
    nombres.resize(static_cast<std::size_t>(largo));
    largo = ::flistxattr(origen, nombres.data(), nombres.size());
    if (largo >= 0) break;
    if (errno != ERANGE) return false;
  }
  std::vector<char> valor;
  for (std::size_t i = 0; i < static_cast<std::size_t>(largo);) {
    const char* nombre = nombres.data() + i;
    i += std::char_traits<char>::length(nombre) + 1;
    const ssize_t tamano = ::fgetxattr(origen, nombre, nullptr, 0);
    if (tamano < 0) return false;
    valor.resize(static_cast<std::size_t>(tamano));
    const ssize_t leido = ::fgetxattr(origen, nombre, valor.data(), valor.size());
    if (leido < 0 ||
        ::fsetxattr(destino, nombre, valor.data(), static_cast<std::size_t>(leido), 0) != 0)
      return false;
  }
  return true;
}

// The names of the file's extended attributes, one after the other, each ended by a zero.
bool NombresAtributos(int fd, std::vector<char>& nombres) {
  for (;;) {
    const ssize_t largo = ::flistxattr(fd, nullptr, 0);
    if (largo < 0) return false;
    nombres.resize(static_cast<std::size_t>(largo));
    const ssize_t leido = ::flistxattr(fd, nombres.data(), nombres.size());
    if (leido >= 0) {
      nombres.resize(static_cast<std::size_t>(leido));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The access lists the new file got by itself and the old one lacks go: a folder's default
// list gives one to every new file, which would replace the file's own rights. (Security
// labels, which the system gives new files too, are the system's business.)
bool QuitaAtributosAjenos(int origen, int destino) {
  constexpr std::string_view Listas = "system.posix_acl_";
  std::vector<char> propios, nuevos;
  if (!NombresAtributos(destino, nuevos)) return errno == ENOTSUP;
  if (!NombresAtributos(origen, propios)) return errno == ENOTSUP;
  for (std::size_t i = 0; i < nuevos.size();) {
    const std::string nombre(nuevos.data() + i);
    i += nombre.size() + 1;
    if (nombre.rfind(Listas, 0) != 0) continue;
    bool lo_tenia = false;
    for (std::size_t j = 0; j < propios.size() && !lo_tenia;) {
      lo_tenia = nombre == propios.data() + j;
      j += std::char_traits<char>::length(propios.data() + j) + 1;
    }
    if (!lo_tenia && ::fremovexattr(destino, nombre.c_str()) != 0 && errno != ENODATA) return false;
  }
  return true;
}

// chattr's flags the user sets on a file and a new file can take: no dump, no access times,
// synchronous writes, no copy on write, compression. Append-only and immutable are not among
// them (no save could replace such a file). A file system without them has none to keep.
void CopiaBanderas(int origen, int destino) {
  constexpr int Propias = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_NOCOW_FL | FS_COMPR_FL;
  int viejas = 0, nuevas = 0;
  if (::ioctl(origen, FS_IOC_GETFLAGS, &viejas) != 0 || (viejas & Propias) == 0) return;
  if (::ioctl(destino, FS_IOC_GETFLAGS, &nuevas) != 0) return;
  const int juntas = nuevas | (viejas & Propias);
  if (juntas != nuevas) ::ioctl(destino, FS_IOC_SETFLAGS, &juntas);
}

}  // namespace

void TFichero::Cierra() {
  const int fd = static_cast<int>(FValor);
  FValor = Ninguno;
  if (::close(fd) != 0) Falla(errno);
}

void TFichero::Suelta() {
  if (Valido()) ::close(static_cast<int>(FValor));
  FValor = Ninguno;
}

int UltimoError() { return errno; }
int Clasico(int error) { return CodigoDeErrno(error); }
bool EsYaExiste(int error) { return error == EEXIST; }
bool EsSinPermiso(int error) { return error == EACCES || error == EPERM; }
int ErrorSinPermiso() { return EACCES; }

bool Estado(const TFichero& fichero, TEstado& estado) {
  struct stat datos {};
  if (::fstat(Fd(fichero), &datos) != 0) return false;
  estado = EstadoDeStat(datos);
  return true;
}

bool EstadoDe(const std::filesystem::path& ruta, TEstado& estado) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) return false;
  estado = EstadoDeStat(datos);
  return true;
}

namespace {
// A file that could not be opened for writing for what it or its disk allows, and that can be
// read: said as such, so that it can be shown read-only.
void RechazaSiSoloSeLee(const std::filesystem::path& ruta, int error) {
  if (error != EACCES && error != EPERM && error != EROFS) return;
  if (!TFichero(::open(ruta.c_str(), O_RDONLY | SinEsperas)).Valido()) return;
  throw TErrorSoloLectura(CodigoDeErrno(error),
                          error == EROFS ? TSinEscritura::Disco : TSinEscritura::Permisos);
}
}  // namespace

TFichero AbreNormal(const std::filesystem::path& ruta, bool escritura) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return TFichero();
    Falla(errno);
  }
  if (S_ISDIR(datos.st_mode)) Falla(EISDIR);
  if (!S_ISREG(datos.st_mode)) RechazaNoNormal(ruta, datos.st_mode);
  const int fd = ::open(ruta.c_str(), (escritura ? O_RDWR : O_RDONLY) | SinEsperas);
  if (fd < 0 && escritura) RechazaSiSoloSeLee(ruta, errno);
  if (fd < 0) Falla(errno);
  TFichero abierto(fd);
  if (::fstat(fd, &datos) != 0) Falla(errno);
  if (!S_ISREG(datos.st_mode)) RechazaNoNormal(ruta, datos.st_mode);
  // Back to ordinary blocking reads and writes now that it is known to be a disk file.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) Falla(errno);
  if (escritura && SoloLecturaPorPermisos(datos))
    throw TErrorSoloLectura(CodigoDeErrno(EACCES), TSinEscritura::Permisos);
  return abierto;
}

bool EsCarpeta(const std::filesystem::path& ruta) {
  struct stat datos {};
  return ::stat(ruta.c_str(), &datos) == 0 && S_ISDIR(datos.st_mode);
}

// Symbolic links followed one by one, so that a dangling link gives the path its target
// would have.
std::filesystem::path RutaFinal(const std::filesystem::path& ruta, const TFichero&) {
  std::filesystem::path final = ruta;
  for (int saltos = 0; saltos < 40; ++saltos) {
    struct stat datos {};
    if (::lstat(final.c_str(), &datos) != 0 || !S_ISLNK(datos.st_mode)) return final;
    std::string destino(256, '\0');
    ssize_t largo = 0;
    while ((largo = ::readlink(final.c_str(), destino.data(), destino.size())) >=
           static_cast<ssize_t>(destino.size()))
      destino.resize(destino.size() * 2);
    if (largo < 0) Falla(errno);
    destino.resize(static_cast<std::size_t>(largo));
    const std::filesystem::path siguiente(destino);
    final = siguiente.is_absolute() ? siguiente : final.parent_path() / siguiente;
  }
  Falla(ELOOP);
}

TFichero AbreParaHuella(const std::filesystem::path& ruta, THuella& sinLeer) {
  sinLeer = {};
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) return TFichero();
  if (!S_ISREG(datos.st_mode)) {
    sinLeer = {true, 0, Nanosegundos(datos.st_mtim), datos.st_mode};
    return TFichero();
  }
  TFichero fichero(::open(ruta.c_str(), O_RDONLY | SinEsperas));
  if (!fichero.Valido()) Falla(errno);
  return fichero;
}

bool AlPrincipio(const TFichero& fichero) { return ::lseek(Fd(fichero), 0, SEEK_SET) == 0; }

bool LeeTodo(const TFichero& fichero, void* destino, std::size_t tamano) {
  auto* p = static_cast<unsigned char*>(destino);
  while (tamano > 0) {
    const ssize_t leido = ::read(Fd(fichero), p, tamano);
    if (leido < 0 && errno == EINTR) continue;
    if (leido < 0) return false;
    if (leido == 0) throw TErrorEntradaSalida(100);  // the file shrank under us
    p += leido;
    tamano -= static_cast<std::size_t>(leido);
  }
  return true;
}

bool LeeResto(const TFichero& fichero, std::string& bytes, std::size_t maximo) {
  char bloque[4096];
  while (bytes.size() <= maximo) {
    const ssize_t leido = ::read(Fd(fichero), bloque, sizeof bloque);
    if (leido < 0 && errno == EINTR) continue;
    if (leido < 0) return false;
    if (leido == 0) return true;
    bytes.append(bloque, static_cast<std::size_t>(leido));
  }
  return true;
}

bool EscribeTodo(const TFichero& fichero, const void* origen, std::size_t tamano) {
  const auto* p = static_cast<const unsigned char*>(origen);
  while (tamano > 0) {
    const ssize_t escrito = ::write(Fd(fichero), p, tamano);
    if (escrito < 0 && errno == EINTR) continue;
    if (escrito < 0) return false;
    p += escrito;
    tamano -= static_cast<std::size_t>(escrito);
  }
  return true;
}

bool Trunca(const TFichero& fichero, std::uint64_t tamano) {
  return ::ftruncate(Fd(fichero), static_cast<off_t>(tamano)) == 0;
}

bool Vuelca(const TFichero& fichero) { return ::fsync(Fd(fichero)) == 0; }

int CreaNuevo(const std::filesystem::path& ruta, const TFichero&, TFichero& creado) {
  creado = TFichero(::open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  return creado.Valido() ? 0 : errno;
}

// The mode last: taking the old access list, or dropping an inherited one, sets the group bits.
bool DaIdentidad(const TFichero& nuevo, const TFichero& actual) {
  struct stat datos {};
  if (::fstat(Fd(actual), &datos) != 0 || ::fchown(Fd(nuevo), datos.st_uid, datos.st_gid) != 0 ||
      !CopiaAtributos(Fd(actual), Fd(nuevo)) || !QuitaAtributosAjenos(Fd(actual), Fd(nuevo)))
    return false;
  CopiaBanderas(Fd(actual), Fd(nuevo));
  return ::fchmod(Fd(nuevo), datos.st_mode & 07777) == 0;
}

bool EsNoReemplazable(int error) { return error == EBUSY; }

bool CarpetaSoloAnade(const std::filesystem::path& carpeta) {
  const TFichero dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  int banderas = 0;
  return dir.Valido() && ::ioctl(Fd(dir), FS_IOC_GETFLAGS, &banderas) == 0 &&
         (banderas & FS_APPEND_FL) != 0;
}

bool Reemplaza(const std::filesystem::path& temporal, const std::filesystem::path& destino,
               TFichero& actual, bool& intercambiado) {
  if (actual.Valido() &&
      ::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) == 0)
    return intercambiado = true;
  return ::rename(temporal.c_str(), destino.c_str()) == 0;
}

bool VuelcaCarpeta(const std::filesystem::path& carpeta, bool exigido) {
  const TFichero dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valido()) return !exigido;
  return ::fsync(Fd(dir)) == 0;
}

bool Renombra(const std::filesystem::path& desde, const std::filesystem::path& hacia) {
  return ::rename(desde.c_str(), hacia.c_str()) == 0;
}

bool Borra(const std::filesystem::path& ruta) { return ::unlink(ruta.c_str()) == 0; }

// Hidden by its name.
int CreaCopiaNueva(const std::filesystem::path& ruta, TFichero& creado) {
  creado = TFichero(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  return creado.Valido() ? 0 : errno;
}

// The file's group where this user may give it (a member may); otherwise the group's write bit
// goes, so that no one the file's mode keeps out could change the copy.
bool DaModo(const TFichero& nuevo, const TFichero& actual) {
  struct stat datos {};
  if (::fstat(Fd(actual), &datos) != 0) return false;
  mode_t modo = datos.st_mode & 0777;
  if (::fchown(Fd(nuevo), static_cast<uid_t>(-1), datos.st_gid) != 0)
    modo &= static_cast<mode_t>(~S_IWGRP);
  return ::fchmod(Fd(nuevo), modo) == 0;
}

TFichero AbreCopia(const std::filesystem::path& ruta, bool* otraCosa) {
  if (otraCosa) *otraCosa = false;
  TFichero copia(::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | SinEsperas));
  if (!copia.Valido()) {
    // A link at the name (ELOOP), or something that cannot be opened for reading.
    if (otraCosa && errno != ENOENT && errno != ENOTDIR) *otraCosa = true;
    return copia;
  }
  struct stat datos {};
  if (::fstat(Fd(copia), &datos) != 0 || !S_ISREG(datos.st_mode)) {
    copia.Suelta();
    if (otraCosa) *otraCosa = true;
  }
  return copia;
}

bool Identidad(const TFichero& fichero, TIdentidadFichero& identidad) {
  struct stat datos {};
  if (::fstat(Fd(fichero), &datos) != 0) return false;
  identidad = {static_cast<std::uint64_t>(datos.st_dev), static_cast<std::uint64_t>(datos.st_ino)};
  return true;
}

namespace {

// Whether the user is in the group: through the user database, or, for this process's own
// user, through the groups it runs with.
bool EnGrupo(uid_t usuario, gid_t grupo) {
  if (usuario == ::geteuid()) {
    if (::getegid() == grupo) return true;
    std::vector<gid_t> grupos(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int n = ::getgroups(static_cast<int>(grupos.size()), grupos.data());
    for (int i = 0; i < n; ++i)
      if (grupos[static_cast<std::size_t>(i)] == grupo) return true;
  }
  std::vector<char> memoria(16384);
  passwd cuenta{};
  passwd* hallada = nullptr;
  if (::getpwuid_r(usuario, &cuenta, memoria.data(), memoria.size(), &hallada) != 0 || !hallada)
    return false;
  if (cuenta.pw_gid == grupo) return true;
  int n = 64;
  std::vector<gid_t> grupos(static_cast<std::size_t>(n));
  if (::getgrouplist(cuenta.pw_name, cuenta.pw_gid, grupos.data(), &n) < 0) {
    grupos.resize(static_cast<std::size_t>(n));
    if (::getgrouplist(cuenta.pw_name, cuenta.pw_gid, grupos.data(), &n) < 0) return false;
  }
  for (int i = 0; i < n; ++i)
    if (grupos[static_cast<std::size_t>(i)] == grupo) return true;
  return false;
}

std::string NombreUsuario(uid_t usuario) {
  std::vector<char> memoria(16384);
  passwd cuenta{};
  passwd* hallada = nullptr;
  if (::getpwuid_r(usuario, &cuenta, memoria.data(), memoria.size(), &hallada) == 0 && hallada)
    return cuenta.pw_name;
  return std::to_string(usuario);
}

}  // namespace

// Root writes any file; the owner of the data file may always give himself its write bit; a
// member of its group or anyone else only as its mode says. The copy's own write bits may
// open it to no one beyond those, and a second name for it could be anyone's.
std::string DuenoNoConfiable(const TFichero& copia, const TFichero& datos) {
  struct stat c {
  }, d{};
  if (::fstat(Fd(copia), &c) != 0 || ::fstat(Fd(datos), &d) != 0) return "?";
  const bool escribe = c.st_uid == 0 || c.st_uid == d.st_uid ||
                       ((d.st_mode & S_IWGRP) && EnGrupo(c.st_uid, d.st_gid)) ||
                       (d.st_mode & S_IWOTH);
  const bool grupoSeguro = !(c.st_mode & S_IWGRP) || (d.st_mode & S_IWOTH) ||
                           ((d.st_mode & S_IWGRP) && c.st_gid == d.st_gid);
  const bool otrosSeguro = !(c.st_mode & S_IWOTH) || (d.st_mode & S_IWOTH);
  if (escribe && grupoSeguro && otrosSeguro && c.st_nlink == 1) return {};
  return NombreUsuario(c.st_uid);
}

bool SoloDeEsteUsuario(const TFichero& fichero) {
  struct stat datos {};
  return ::fstat(Fd(fichero), &datos) == 0 && datos.st_uid == ::geteuid() &&
         (datos.st_mode & 022) == 0 && datos.st_nlink == 1;
}

std::string MarcaDe(const TFichero& copia) {
  struct stat c {};
  if (::fstat(Fd(copia), &c) != 0) return {};
  return std::to_string(c.st_dev) + " " + std::to_string(c.st_ino) + " " +
         std::to_string(c.st_size) + " " + std::to_string(Nanosegundos(c.st_mtim)) + " " +
         std::to_string(Nanosegundos(c.st_ctim));
}

bool OtrosUsan(const TFichero& datos) {
  struct stat d {};
  if (::fstat(Fd(datos), &d) != 0) return true;
  if (d.st_uid != ::geteuid() || (d.st_mode & 022) != 0) return true;
  // A named user or group in its access list.
  return ::fgetxattr(Fd(datos), "system.posix_acl_access", nullptr, 0) > 0;
}

std::vector<TNombreFichero> TemporalesPropios(const std::filesystem::path& carpeta,
                                              const TNombreFichero& nombre) {
  std::vector<TNombreFichero> propios;
  DIR* dir = ::opendir(carpeta.c_str());
  if (!dir) return propios;
  while (const dirent* entrada = ::readdir(dir)) {
    if (!EsTemporalPropio(entrada->d_name, nombre)) continue;
    struct stat datos {};
    if (::fstatat(::dirfd(dir), entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(datos.st_mode))
      propios.emplace_back(entrada->d_name);
  }
  ::closedir(dir);
  return propios;
}

TNombreFichero LetrasAlAzar() {
  static std::mt19937_64 azar{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  static constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  TNombreFichero letras;
  for (int i = 0; i < 6; ++i) letras += Letras[azar() % (sizeof Letras - 1)];
  return letras;
}

// UTF-8: a continuation byte is never where a character starts.
std::size_t FinDeCaracter(const TNombreFichero& nombre, std::size_t fin) {
  while (fin > 0 && (static_cast<unsigned char>(nombre[fin]) & 0xC0) == 0x80) --fin;
  return fin;
}

std::filesystem::path SinPrefijoLargo(const std::filesystem::path& ruta) { return ruta; }

}  // namespace ostrel::sistema

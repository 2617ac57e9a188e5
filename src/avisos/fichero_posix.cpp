// POSIX file layer: errno is turned into the classic codes by CodigoDeErrno.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "errores.h"
#include "fichero_datos.h"
#include "ruta_datos.h"

namespace ostrel {
namespace {

TGanchoGuardado GanchoGuardado;
TGanchoLectura GanchoLectura;

[[noreturn]] void Falla(int numero) { throw TErrorEntradaSalida(CodigoDeErrno(numero)); }

// The seam first, then the real call: the errno of the failure, or 0 when it went through.
template <class F>
int Intenta(TPasoGuardado paso, F&& llamada) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(paso)) return inyectado;
  }
  return llamada() ? 0 : errno;
}

template <class F>
void Paso(TPasoGuardado paso, F&& llamada) {
  if (const int error = Intenta(paso, llamada)) Falla(error);
}

class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : FFd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() { Suelta(); }
  int Fd() const { return FFd; }
  // Hands the descriptor over to the caller.
  int Libera() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }
  // Closes now, so that a failing close is seen.
  void Cierra() {
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) Falla(errno);
  }
  void Suelta() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

 private:
  int FFd;
};

// Never waits on a FIFO or a device, never makes one our terminal.
constexpr int SinEsperas = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool LeeTodo(int fd, void* destino, std::size_t tamano) {
  auto* p = static_cast<unsigned char*>(destino);
  while (tamano > 0) {
    const ssize_t leido = ::read(fd, p, tamano);
    if (leido < 0 && errno == EINTR) continue;
    if (leido < 0) return false;
    if (leido == 0) {
      throw TErrorEntradaSalida(100);  // the file shrank under us
    }
    p += leido;
    tamano -= static_cast<std::size_t>(leido);
  }
  return true;
}

bool EscribeTodo(int fd, const void* origen, std::size_t tamano) {
  const auto* p = static_cast<const unsigned char*>(origen);
  while (tamano > 0) {
    const ssize_t escrito = ::write(fd, p, tamano);
    if (escrito < 0 && errno == EINTR) continue;
    if (escrito < 0) return false;
    p += escrito;
    tamano -= static_cast<std::size_t>(escrito);
  }
  return true;
}

// Writes all the bytes at offset `desde`, then cuts the file there and flushes it.
bool ReescribeEnSitio(int fd, const std::string& bytes) {
  if (::lseek(fd, 0, SEEK_SET) != 0 || !EscribeTodo(fd, bytes.data(), bytes.size())) return false;
  return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

bool LeeResto(int fd, std::string& bytes) {
  char bloque[4096];
  for (;;) {
    const ssize_t leido = ::read(fd, bloque, sizeof bloque);
    if (leido < 0 && errno == EINTR) continue;
    if (leido < 0) return false;
    if (leido == 0) return true;
    bytes.append(bloque, static_cast<std::size_t>(leido));
  }
}

std::filesystem::path Carpeta(const std::filesystem::path& ruta) {
  return ruta.has_parent_path() ? ruta.parent_path() : std::filesystem::path(".");
}

bool VuelcaCarpeta(const std::filesystem::path& carpeta) {
  TDescriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Fd() >= 0 && ::fsync(dir.Fd()) == 0;
}

// The file a path finally names: symbolic links followed one by one, so that a dangling link
// gives the path its target would have.
std::filesystem::path DestinoFinal(std::filesystem::path ruta) {
  for (int saltos = 0; saltos < 40; ++saltos) {
    struct stat datos {};
    if (::lstat(ruta.c_str(), &datos) != 0 || !S_ISLNK(datos.st_mode)) return ruta;
    std::string destino(256, '\0');
    ssize_t largo = 0;
    while ((largo = ::readlink(ruta.c_str(), destino.data(), destino.size())) >=
           static_cast<ssize_t>(destino.size()))
      destino.resize(destino.size() * 2);
    if (largo < 0) Falla(errno);
    destino.resize(static_cast<std::size_t>(largo));
    const std::filesystem::path siguiente(destino);
    ruta = siguiente.is_absolute() ? siguiente : ruta.parent_path() / siguiente;
  }
  Falla(ELOOP);
}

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

// Opens the regular file at ruta (ENOENT: -1), refusing anything else before it could block.
int AbreNormal(const std::filesystem::path& nombrado, const std::filesystem::path& ruta, int acceso,
               struct stat& datos) {
  if (::stat(ruta.c_str(), &datos) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    Falla(errno);
  }
  if (S_ISDIR(datos.st_mode)) Falla(EISDIR);
  if (!S_ISREG(datos.st_mode)) RechazaNoNormal(nombrado, datos.st_mode);
  const int fd = ::open(ruta.c_str(), acceso | SinEsperas);
  if (fd < 0) Falla(errno);
  TDescriptor abierto(fd);
  if (::fstat(fd, &datos) != 0) Falla(errno);
  if (!S_ISREG(datos.st_mode)) RechazaNoNormal(nombrado, datos.st_mode);
  // Back to ordinary blocking reads and writes now that it is known to be a disk file.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) Falla(errno);
  if ((acceso & O_ACCMODE) != O_RDONLY && SoloLecturaPorPermisos(datos)) Falla(EACCES);
  return abierto.Libera();
}

std::int64_t Nanosegundos(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

THuella Huella(const struct stat& datos, std::uint64_t suma) {
  return {true, static_cast<std::uint64_t>(datos.st_size), Nanosegundos(datos.st_mtim), suma};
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

// The new file takes owner, group, mode and attributes of the old one, or says it cannot.
bool ConservaIdentidad(int nuevo, int actual, const struct stat& datos) {
  return ::fchown(nuevo, datos.st_uid, datos.st_gid) == 0 &&
         ::fchmod(nuevo, datos.st_mode & 07777) == 0 && CopiaAtributos(actual, nuevo);
}

std::string LetrasAlAzar() {
  static std::mt19937_64 azar{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  static constexpr char Letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string letras;
  for (int i = 0; i < 6; ++i) letras += Letras[azar() % (sizeof Letras - 1)];
  return letras;
}

enum class TReemplazo { Hecho, PierdeIdentidad };

// The usual save: a new file beside the target, flushed, swapped in, the folder flushed. A
// failure at any step leaves the old file in its place.
TReemplazo PorReemplazo(const std::filesystem::path& destino, int actual, const struct stat* datos,
                        const std::string& bytes, THuella& huella) {
  const std::filesystem::path carpeta = Carpeta(destino);
  const TNombreFichero prefijo = PrefijoTemporal(destino.filename().native());
  std::filesystem::path temporal;
  int fd = -1;
  for (int intento = 0; fd < 0; ++intento) {
    temporal = carpeta / (prefijo + LetrasAlAzar());
    const int error = Intenta(TPasoGuardado::Crear, [&] {
      fd = ::open(temporal.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return fd >= 0;
    });
    if (error == EEXIST && intento < 100) continue;
    // A folder we may not write: the file itself may still be rewritten in place.
    if ((error == EACCES || error == EPERM) && datos) return TReemplazo::PierdeIdentidad;
    if (error) Falla(error);
  }
  TDescriptor nuevo(fd);
  bool reemplazado = false;
  try {
    if (datos && !ConservaIdentidad(nuevo.Fd(), actual, *datos)) {
      nuevo.Suelta();
      ::unlink(temporal.c_str());
      return TReemplazo::PierdeIdentidad;
    }
    for (std::size_t k = 0; k < bytes.size(); k += TamanoAviso)
      Paso(TPasoGuardado::Escribir,
           [&] { return EscribeTodo(nuevo.Fd(), bytes.data() + k, TamanoAviso); });
    Paso(TPasoGuardado::Volcar, [&] { return ::fsync(nuevo.Fd()) == 0; });
    struct stat escrito {};
    if (::fstat(nuevo.Fd(), &escrito) != 0) Falla(errno);
    nuevo.Cierra();
    // Swapped rather than renamed over, where the file system can: until the folder is
    // flushed the old file stays under the temporary name, so a failure can put it back.
    bool intercambiado = false;
    Paso(TPasoGuardado::Reemplazar, [&] {
      if (datos &&
          ::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) == 0)
        return intercambiado = true;
      return ::rename(temporal.c_str(), destino.c_str()) == 0;
    });
    reemplazado = true;
    if (const int error = Intenta(TPasoGuardado::VolcarCarpeta, [&] {
          TDescriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
          return dir.Fd() < 0 || ::fsync(dir.Fd()) == 0;  // a folder we cannot read: no flush
        })) {
      if (intercambiado)
        ::rename(temporal.c_str(), destino.c_str());
      else if (!datos)
        ::unlink(destino.c_str());
      VuelcaCarpeta(carpeta);
      Falla(error);
    }
    if (intercambiado) ::unlink(temporal.c_str());
    huella = Huella(escrito, SumaBytes(bytes.data(), bytes.size()));
    return TReemplazo::Hecho;
  } catch (...) {
    nuevo.Suelta();
    if (!reemplazado) ::unlink(temporal.c_str());
    throw;
  }
}

// Writes and flushes the copy of an in-place save; on failure nothing is left of it.
void EscribeCopia(const std::filesystem::path& copia, const std::string& bytes) {
  if (copia.empty()) Falla(EACCES);
  CreaCarpetaPrivada(copia.parent_path());
  const int error = Intenta(TPasoGuardado::Copia, [&] {
    TDescriptor fd(::open(copia.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Fd() < 0 || !EscribeTodo(fd.Fd(), bytes.data(), bytes.size()) || ::fsync(fd.Fd()) != 0)
      return false;
    fd.Cierra();
    return VuelcaCarpeta(copia.parent_path());
  });
  if (error) {
    ::unlink(copia.c_str());
    Falla(error);
  }
}

// The save that keeps the file itself: the records go first to a flushed copy in the user's
// data folder, then over the file's own bytes. Should that fail, the old bytes go back; if
// even that fails, the copy stays and the next start completes the save from it.
THuella EnSitio(const std::filesystem::path& destino, int fd, const struct stat& datos,
                const std::string& bytes) {
  std::string viejos;
  if (::lseek(fd, 0, SEEK_SET) != 0 || !LeeResto(fd, viejos)) Falla(errno);
  const std::filesystem::path copia = RutaCopiaGuardado(destino);
  EscribeCopia(copia, bytes);

  int error = 0;
  if (::lseek(fd, 0, SEEK_SET) != 0) error = errno;
  for (std::size_t k = 0; !error && k < bytes.size(); k += TamanoAviso)
    error = Intenta(TPasoGuardado::Escribir,
                    [&] { return EscribeTodo(fd, bytes.data() + k, TamanoAviso); });
  if (!error)
    error = Intenta(TPasoGuardado::Volcar, [&] {
      return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    });
  if (!error) {
    ::unlink(copia.c_str());
    struct stat escrito = datos;
    ::fstat(fd, &escrito);
    return Huella(escrito, SumaBytes(bytes.data(), bytes.size()));
  }
  if (!Intenta(TPasoGuardado::Restaurar, [&] { return ReescribeEnSitio(fd, viejos); })) {
    ::unlink(copia.c_str());
    Falla(error);
  }
  throw TErrorEntradaSalida(CodigoDeErrno(error), TextoCopiaGuardada(copia));
}

// What an interrupted save left: the copy of an in-place save is written over the file (the
// user asked for that save), and this program's temporary files beside it are removed. True
// when a save was completed.
bool Repara(const std::filesystem::path& destino, int fd) {
  bool completado = false;
  if (fd >= 0) {
    const std::filesystem::path copia = RutaCopiaGuardado(destino);
    TDescriptor origen(copia.empty() ? -1 : ::open(copia.c_str(), O_RDONLY | SinEsperas));
    struct stat datos {};
    if (origen.Fd() >= 0 && ::fstat(origen.Fd(), &datos) == 0 && S_ISREG(datos.st_mode)) {
      std::string bytes;
      if (!LeeResto(origen.Fd(), bytes) || !ReescribeEnSitio(fd, bytes))
        throw TErrorEntradaSalida(CodigoDeErrno(errno), TextoCopiaGuardada(copia));
      ::unlink(copia.c_str());
      completado = true;
    }
  }
  const TNombreFichero nombre = destino.filename().native();
  const std::filesystem::path carpeta = Carpeta(destino);
  DIR* dir = ::opendir(carpeta.c_str());
  if (!dir) return completado;
  while (const dirent* entrada = ::readdir(dir)) {
    if (!EsTemporalPropio(entrada->d_name, nombre)) continue;
    struct stat datos {};
    if (::fstatat(::dirfd(dir), entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(datos.st_mode))
      ::unlinkat(::dirfd(dir), entrada->d_name, 0);
  }
  ::closedir(dir);
  return completado;
}

}  // namespace

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }
void FijaGanchoLectura(TGanchoLectura gancho) { GanchoLectura = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo, THuella* huella, bool* completado) {
  if (huella) *huella = {};
  if (completado) *completado = false;
  const bool escritura = modo == TModoLectura::Escritura;
  const std::filesystem::path final = DestinoFinal(ruta);
  struct stat datos {};
  if (::stat(final.c_str(), &datos) == 0 && S_ISDIR(datos.st_mode)) return SinFichero;
  TDescriptor fichero(AbreNormal(ruta, final, escritura ? O_RDWR : O_RDONLY, datos));
  if (escritura) {
    const bool hecho = Repara(final, fichero.Fd());
    if (completado) *completado = hecho;
    if (fichero.Fd() >= 0 && ::fstat(fichero.Fd(), &datos) != 0) Falla(errno);
  }
  if (fichero.Fd() < 0) return SinFichero;
  const std::size_t registros = static_cast<std::size_t>(datos.st_size) / TamanoAviso;
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  if (::lseek(fichero.Fd(), 0, SEEK_SET) != 0) Falla(errno);
  std::uint64_t suma = 0;
  for (std::size_t k = 0; k < registros; ++k) {
    if (GanchoLectura) {
      if (const int inyectado = GanchoLectura(k)) Falla(inyectado);
    }
    if (!LeeTodo(fichero.Fd(), &destino[k], TamanoAviso)) Falla(errno);
    suma = SumaBytes(&destino[k], TamanoAviso, suma);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  std::string resto;
  if (!LeeResto(fichero.Fd(), resto)) Falla(errno);
  if (!resto.empty()) suma = SumaBytes(resto.data(), resto.size(), suma);
  fichero.Cierra();
  if (huella) *huella = Huella(datos, suma);
  return registros;
}

THuella HuellaFicheroDatos(const std::filesystem::path& ruta) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) return {};
  if (!S_ISREG(datos.st_mode)) return {true, 0, Nanosegundos(datos.st_mtim), datos.st_mode};
  TDescriptor fichero(::open(ruta.c_str(), O_RDONLY | SinEsperas));
  std::string bytes;
  if (fichero.Fd() < 0 || !LeeResto(fichero.Fd(), bytes)) Falla(errno);
  return Huella(datos, SumaBytes(bytes.data(), bytes.size()));
}

THuella EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen,
                            std::size_t n) {
  const std::filesystem::path destino = DestinoFinal(ruta);
  const std::string bytes = BytesDe(origen, n);
  struct stat datos {};
  TDescriptor actual(AbreNormal(ruta, destino, O_RDWR, datos));
  const bool existe = actual.Fd() >= 0;
  THuella huella;
  // A second name for the file would keep the old list: rewrite the file itself.
  if (existe && datos.st_nlink > 1) return EnSitio(destino, actual.Fd(), datos, bytes);
  if (PorReemplazo(destino, actual.Fd(), existe ? &datos : nullptr, bytes, huella) ==
      TReemplazo::Hecho)
    return huella;
  return EnSitio(destino, actual.Fd(), datos, bytes);
}

}  // namespace ostrel

// POSIX file layer: errno is turned into the classic codes by CodigoDeErrno.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "errores.h"
#include "fichero_datos.h"

namespace ostrel {
namespace {

TGanchoGuardado GanchoGuardado;

[[noreturn]] void Falla(int numero) { throw TErrorEntradaSalida(CodigoDeErrno(numero)); }

// The seam first; only then the real call, whose failure throws.
template <class F>
void Paso(TPasoGuardado paso, F&& llamada) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(paso)) Falla(inyectado);
  }
  if (!llamada()) Falla(errno);
}

class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  int Fd() const { return FFd; }
  // Closes now, so that a failing close is seen.
  void Cierra() {
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) Falla(errno);
  }

 private:
  int FFd;
};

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

std::string NombreTemporal(const std::filesystem::path& ruta) {
  static std::atomic<unsigned> contador{0};
  const auto marca = std::chrono::steady_clock::now().time_since_epoch().count();
  return ruta.string() + ".nuevo-" + std::to_string(::getpid()) + "-" + std::to_string(contador++) +
         "-" + std::to_string(marca % 1000000);
}

}  // namespace

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return SinFichero;
    Falla(errno);
  }
  if (S_ISDIR(datos.st_mode)) return SinFichero;

  const int flags = (modo == TModoLectura::Escritura ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  TDescriptor fichero(::open(ruta.c_str(), flags));
  if (fichero.Fd() < 0) Falla(errno);
  struct stat abierto {};
  if (::fstat(fichero.Fd(), &abierto) != 0) Falla(errno);
  const std::size_t registros = static_cast<std::size_t>(abierto.st_size) / TamanoAviso;
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  for (std::size_t k = 0; k < registros; ++k) {
    if (!LeeTodo(fichero.Fd(), &destino[k], TamanoAviso)) Falla(errno);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  fichero.Cierra();
  return registros;
}

void EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen, std::size_t n) {
  // Refuse a file we may not write before a rename could silently replace it.
  mode_t permisos = 0666;
  bool existia = false;
  {
    TDescriptor actual(::open(ruta.c_str(), O_WRONLY | O_CLOEXEC));
    if (actual.Fd() >= 0) {
      struct stat datos {};
      if (::fstat(actual.Fd(), &datos) != 0) Falla(errno);
      permisos = datos.st_mode & 07777;
      existia = true;
    } else if (errno != ENOENT) {
      Falla(errno);
    }
  }

  const std::string temporal = NombreTemporal(ruta);
  int fd = -1;
  Paso(TPasoGuardado::Crear, [&] {
    fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0;
  });
  TDescriptor nuevo(fd);
  try {
    if (existia) Paso(TPasoGuardado::Crear, [&] { return ::fchmod(nuevo.Fd(), permisos) == 0; });
    for (std::size_t k = 0; k < n; ++k) {
      TAviso registro = origen[k];
      IntercambiaOrdenSiHaceFalta(registro);
      Paso(TPasoGuardado::Escribir,
           [&] { return EscribeTodo(nuevo.Fd(), &registro, TamanoAviso); });
    }
    Paso(TPasoGuardado::Volcar, [&] { return ::fsync(nuevo.Fd()) == 0; });
    nuevo.Cierra();
    Paso(TPasoGuardado::Reemplazar, [&] { return ::rename(temporal.c_str(), ruta.c_str()) == 0; });
  } catch (...) {
    ::unlink(temporal.c_str());
    throw;
  }
  // The rename is durable only once the folder is flushed; the data is already safe.
  const std::filesystem::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : ".";
  TDescriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Fd() >= 0) ::fsync(dir.Fd());
}

}  // namespace ostrel

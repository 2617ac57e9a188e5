// State files on POSIX: O_NOFOLLOW | O_NONBLOCK to read, a flushed rename to write.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "fichero_estado.h"

namespace ostrel {

namespace {

// Reads and replaces one small file per call, keeping no state between calls. Reading opens the
// name first, then judges type and owner through that same descriptor, so the file that was
// checked is the file that is read. Writing goes through a temporary file in the target's folder:
// fill, flush, close, rename, flush the folder, in that order. TDescriptor closes on every return
// path, and Fallo turns errno into the classes callers see.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Fd() const { return FFd; }
  // Gives up ownership, so that the caller can close the descriptor and see the result without the
  // destructor closing the same number again.
  int Suelta() {
    const int fd = FFd;
    FFd = -1;
    return fd;
  }

 private:
  int FFd;
};

// A write may take fewer bytes than asked: of 10 bytes, if 6 go first, hecho is 6 and the next
// call sends the 4 left. Empty input succeeds without a write.
bool EscribeTodo(int fd, const std::string& bytes) {
  std::size_t hecho = 0;
  while (hecho < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    hecho += static_cast<std::size_t>(n);
  }
  return true;
}

TEscrituraEstado Fallo(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return {TEscrituraEstado::SinPermiso, error};
    case EROFS:
      return {TEscrituraEstado::SoloLectura, error};
    case ENOSPC:
    case EDQUOT:
      return {TEscrituraEstado::Lleno, error};
    case EISDIR:
    case ENOTEMPTY:
    // rmdir may report a folder with contents as EEXIST instead of ENOTEMPTY, so both mean
    // Carpeta.
    case EEXIST:
      return {TEscrituraEstado::Carpeta, error};
    default:
      return {TEscrituraEstado::Otro, error};
  }
}

}  // namespace

TLecturaEstado LeeEstado(const std::filesystem::path& ruta, std::size_t maximo) {
  TLecturaEstado lectura;
  const TDescriptor fichero(
      ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fichero.Fd() < 0) {
    if (errno == ENOENT) return lectura;
    // With O_NOFOLLOW a link as the last part of the path fails with ELOOP instead of opening its
    // target.
    lectura.Clase = errno == ELOOP ? TLecturaEstado::NoNormal : TLecturaEstado::Fallo;
    return lectura;
  }
  struct stat datos {};
  if (::fstat(fichero.Fd(), &datos) != 0) {
    lectura.Clase = TLecturaEstado::Fallo;
    return lectura;
  }
  if (!S_ISREG(datos.st_mode)) {
    lectura.Clase = TLecturaEstado::NoNormal;
    return lectura;
  }
  if (datos.st_uid != ::geteuid()) {
    lectura.Clase = TLecturaEstado::Ajeno;
    return lectura;
  }
  // One byte beyond the limit lets the caller tell a full file from one too long: with maximo 16,
  // a file of 40 bytes gives 17.
  lectura.Bytes.resize(maximo + 1);
  std::size_t leidos = 0;
  while (leidos < lectura.Bytes.size()) {
    const ssize_t n =
        ::read(fichero.Fd(), lectura.Bytes.data() + leidos, lectura.Bytes.size() - leidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      lectura.Clase = TLecturaEstado::Fallo;
      lectura.Bytes.clear();
      return lectura;
    }
    if (n == 0) break;
    leidos += static_cast<std::size_t>(n);
  }
  lectura.Bytes.resize(leidos);
  lectura.Clase = TLecturaEstado::Leido;
  return lectura;
}

TEscrituraEstado EscribeEstado(const std::filesystem::path& ruta, const std::string& bytes) {
  const std::filesystem::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : ".";
  std::string nombre = ".";
  nombre += ruta.filename().string();
  nombre += ".nuevo-XXXXXX";
  // mkostemp writes its chosen letters over the X's, so plantilla then holds the real name that
  // unlink and rename need.
  std::string plantilla = (carpeta / nombre).string();
  // mkstemp creates it with O_EXCL: never through a link planted at its name.
  TDescriptor nuevo(::mkostemp(plantilla.data(), O_CLOEXEC));
  if (nuevo.Fd() < 0) return Fallo(errno);
  // The error arrives by value, taken before unlink can change errno.
  const auto falla = [&](int error) {
    ::unlink(plantilla.c_str());
    return Fallo(error);
  };
  // The bytes must be on disk before the rename, or a crash could leave the name on a file without
  // its contents.
  if (!EscribeTodo(nuevo.Fd(), bytes) || ::fsync(nuevo.Fd()) != 0) return falla(errno);
  if (::close(nuevo.Suelta()) != 0) return falla(errno);
  if (::rename(plantilla.c_str(), ruta.c_str()) != 0) {
    // A folder at the name: an empty one is taken away, anything in it is the user's.
    if ((errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST) || ::rmdir(ruta.c_str()) != 0 ||
        ::rename(plantilla.c_str(), ruta.c_str()) != 0)
      return falla(errno);
  }
  // The rename is an entry in the folder, which needs its own flush to last. A failure here is
  // reported although the new file already has the name.
  const TDescriptor carpetaAbierta(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (carpetaAbierta.Fd() < 0 || ::fsync(carpetaAbierta.Fd()) != 0) return Fallo(errno);
  return {};
}

}  // namespace ostrel

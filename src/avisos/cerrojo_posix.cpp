// The lock on Linux: open-file-description locks (F_OFD_SETLK), which belong to the open file
// and go with the process, and which no other open and close of the same file in this process
// lets go (as plain POSIX record locks would).
//
// Two are held: one on a lock file in the user's data folder, named after the data file, which
// is there before the data file exists and stays the same file across saves; and one on the
// data file itself, which another user's copy sees too, taken again on the new file after each
// save.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cerrojo_datos.h"
#include "fichero_datos.h"
#include "ruta_datos.h"

namespace ostrel {

struct TCerrojoDatos::TAsas {
  std::filesystem::path Ruta;
  int Cerrojo = -1;  // the lock file in the user's data folder
  int Fichero = -1;  // the data file itself
};

namespace {

// Whether the whole file is now ours. A file system that cannot lock counts as ours: there
// is nobody to tell apart then.
bool Bloquea(int fd) {
  struct flock cerrojo {};
  cerrojo.l_type = F_WRLCK;
  cerrojo.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &cerrojo) == 0 || (errno != EAGAIN && errno != EACCES);
}

void Cierra(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The data file, if it is a regular file we may write; nothing to lock otherwise.
bool BloqueaFichero(const std::filesystem::path& ruta, int& fichero) {
  Cierra(fichero);
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0 || !S_ISREG(datos.st_mode)) return true;
  const int fd = ::open(ruta.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  if (!Bloquea(fd)) {
    ::close(fd);
    return false;
  }
  fichero = fd;
  return true;
}

}  // namespace

TCerrojoDatos::TCerrojoDatos() : FAsas(std::make_unique<TAsas>()) {}

TCerrojoDatos::~TCerrojoDatos() { Suelta(); }

bool TCerrojoDatos::Toma(const std::filesystem::path& ruta) {
  Suelta();
  FAsas->Ruta = ruta;
  const std::filesystem::path cerrojo = RutaCerrojo(ruta);
  if (!cerrojo.empty()) {
    CreaCarpetaPrivada(cerrojo.parent_path());
    FAsas->Cerrojo = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600);
    if (FAsas->Cerrojo >= 0 && !Bloquea(FAsas->Cerrojo)) {
      Suelta();
      return false;
    }
  }
  if (!BloqueaFichero(ruta, FAsas->Fichero)) {
    Suelta();
    return false;
  }
  return true;
}

void TCerrojoDatos::Renueva() {
  if (!FAsas->Ruta.empty()) BloqueaFichero(FAsas->Ruta, FAsas->Fichero);
}

void TCerrojoDatos::Suelta() {
  Cierra(FAsas->Cerrojo);
  Cierra(FAsas->Fichero);
  FAsas->Ruta.clear();
}

}  // namespace ostrel

// The lock on Linux: open-file-description locks (F_OFD_SETLK), which belong to the open file
// and go with the process, and which no other open and close of the same file in this process
// lets go (as plain POSIX record locks would).
//
// Two are held: one on a lock file in the user's data folder, named after the data file, which
// is there before the data file exists and stays the same file across saves; and one on the
// data file itself, which another user's copy sees too, taken again on the new file after each
// save.
//
// The program locks one byte far past any list's end, the same byte in every copy: a lock held
// there in exactly that form is another copy's; any other lock over it (a script's lockf, a
// backup tool's whole-file lock, a lock on a network share) is another program's, and the
// system says whose where it can.
//
// The lock file is removed when its owner lets go, while still holding it; a copy starting at
// that moment may have opened the old file and locked it after the removal: it sees that the
// path no longer names the file it holds, and opens it again.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "cerrojo_datos.h"
#include "fichero_datos.h"
#include "ficheros_lista.h"
#include "ruta_datos.h"

namespace ostrel {

struct TCerrojoDatos::TAsas {
  std::filesystem::path Ruta;
  std::filesystem::path RutaCerrojo;
  int Cerrojo = -1;  // the lock file in the user's data folder, locked by us
  int Fichero = -1;  // the data file itself
};

namespace {

using TQuien = TCerrojoDatos::TQuien;
using TToma = TCerrojoDatos::TToma;

// "Ostrel" in ASCII: some 87 TB in, where no list ever reaches.
constexpr off_t Firma = 0x4F737472656C;

void Cierra(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string LeeLinea(const std::string& ruta) {
  std::string texto;
  if (FILE* f = std::fopen(ruta.c_str(), "re")) {
    char linea[512];
    if (std::fgets(linea, sizeof linea, f)) texto = linea;
    std::fclose(f);
  }
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r')) texto.pop_back();
  return texto;
}

// The process's name and number: "\"cat\", proceso 1234".
std::string DescribeProceso(long pid) {
  const std::string nombre = LeeLinea("/proc/" + std::to_string(pid) + "/comm");
  const std::string numero = "proceso " + std::to_string(pid);
  return nombre.empty() ? numero : "\"" + nombre + "\", " + numero;
}

bool EsNumero(const char* texto) {
  if (!*texto) return false;
  for (; *texto; ++texto)
    if (*texto < '0' || *texto > '9') return false;
  return true;
}

// An open-file-description lock does not say its process: look for it among the locks that
// the processes we may look at list for their open files.
long BuscaDuenoDeCerrojo(const struct stat& datos) {
  char clave[64];
  std::snprintf(clave, sizeof clave, " %02x:%02x:%llu ", major(datos.st_dev), minor(datos.st_dev),
                static_cast<unsigned long long>(datos.st_ino));
  DIR* procesos = ::opendir("/proc");
  if (!procesos) return 0;
  long dueno = 0;
  const long propio = static_cast<long>(::getpid());
  while (const dirent* proceso = ::readdir(procesos)) {
    if (!EsNumero(proceso->d_name) || std::atol(proceso->d_name) == propio) continue;
    const std::string carpeta = std::string("/proc/") + proceso->d_name + "/fdinfo";
    DIR* descriptores = ::opendir(carpeta.c_str());
    if (!descriptores) continue;
    while (const dirent* fd = ::readdir(descriptores)) {
      if (!EsNumero(fd->d_name)) continue;
      FILE* info = std::fopen((carpeta + "/" + fd->d_name).c_str(), "re");
      if (!info) continue;
      char linea[512];
      while (std::fgets(linea, sizeof linea, info))
        if (std::string(linea).rfind("lock:", 0) == 0 &&
            std::string(linea).find(clave) != std::string::npos)
          dueno = std::atol(proceso->d_name);
      std::fclose(info);
      if (dueno) break;
    }
    ::closedir(descriptores);
    if (dueno) break;
  }
  ::closedir(procesos);
  return dueno;
}

std::string DescribeDueno(int fd, const struct flock& cerrojo) {
  if (cerrojo.l_pid > 0) return DescribeProceso(cerrojo.l_pid);
  struct stat datos {};
  if (::fstat(fd, &datos) != 0) return {};
  const long dueno = BuscaDuenoDeCerrojo(datos);
  return dueno ? DescribeProceso(dueno) : std::string();
}

// Locks the program's byte of the file. A file system that cannot lock counts as taken (there
// is nobody to tell apart then), but *tomado says it is not held.
TToma Bloquea(int fd, bool soloCopias, bool* tomado) {
  *tomado = false;
  for (int intento = 0; intento < 3; ++intento) {
    struct flock cerrojo {};
    cerrojo.l_type = F_WRLCK;
    cerrojo.l_whence = SEEK_SET;
    cerrojo.l_start = Firma;
    cerrojo.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &cerrojo) == 0) {
      *tomado = true;
      return {};
    }
    if (errno != EAGAIN && errno != EACCES) return {};
    // Only copies of the program open the lock file: whoever holds it is one.
    if (soloCopias) return {TQuien::OtraCopia, {}};
    struct flock otro = cerrojo;
    if (::fcntl(fd, F_OFD_GETLK, &otro) != 0) return {TQuien::OtraCopia, {}};
    if (otro.l_type == F_UNLCK) continue;  // let go meanwhile: try again
    // The program's own form, whatever process number a network share reports for it.
    if (otro.l_start == Firma && otro.l_len == 1) return {TQuien::OtraCopia, {}};
    return {TQuien::OtroPrograma, DescribeDueno(fd, otro)};
  }
  return {TQuien::OtraCopia, {}};
}

// The data file, if it is a regular file we may write; nothing to lock otherwise.
TToma BloqueaFichero(const std::filesystem::path& ruta, int& fichero) {
  Cierra(fichero);
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0 || !S_ISREG(datos.st_mode)) return {};
  const int fd = ::open(ruta.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  bool tomado = false;
  TToma toma = Bloquea(fd, false, &tomado);
  if (toma.Quien != TQuien::Nadie) {
    ::close(fd);
    return toma;
  }
  fichero = fd;
  return {};
}

bool MismoFichero(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the path still names the file open at fd.
bool SigueEnSuSitio(int fd, const std::filesystem::path& ruta) {
  struct stat abierto {
  }, nombrado{};
  return ::fstat(fd, &abierto) == 0 && ::stat(ruta.c_str(), &nombrado) == 0 &&
         MismoFichero(abierto, nombrado);
}

}  // namespace

TCerrojoDatos::TCerrojoDatos() : FAsas(std::make_unique<TAsas>()) {}

TCerrojoDatos::~TCerrojoDatos() { Suelta(); }

TCerrojoDatos::TToma TCerrojoDatos::Toma(const std::filesystem::path& ruta) {
  Suelta();
  FAsas->Ruta = ruta;
  const std::filesystem::path cerrojo = FicherosDe(ruta).Cerrojo();
  if (!cerrojo.empty()) {
    CreaCarpetaPrivada(cerrojo.parent_path());
    for (int intento = 0; intento < 10; ++intento) {
      const int fd = ::open(cerrojo.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0600);
      if (fd < 0) break;  // nowhere to keep it: the data file's own lock still tells
      bool tomado = false;
      TToma toma = Bloquea(fd, true, &tomado);
      if (toma.Quien != TQuien::Nadie) {
        ::close(fd);
        Suelta();
        return toma;
      }
      if (!tomado) {
        ::close(fd);
        break;
      }
      if (SigueEnSuSitio(fd, cerrojo)) {
        FAsas->Cerrojo = fd;
        FAsas->RutaCerrojo = cerrojo;
        break;
      }
      ::close(fd);  // its owner removed it as we took it: the next one is the real one
    }
  }
  TToma toma = BloqueaFichero(ruta, FAsas->Fichero);
  if (toma.Quien != TQuien::Nadie) Suelta();
  return toma;
}

void TCerrojoDatos::Renueva() {
  if (!FAsas->Ruta.empty()) BloqueaFichero(FAsas->Ruta, FAsas->Fichero);
}

void TCerrojoDatos::Suelta() {
  // Removed while still held, and only if it is still the file we hold.
  if (FAsas->Cerrojo >= 0 && SigueEnSuSitio(FAsas->Cerrojo, FAsas->RutaCerrojo))
    ::unlink(FAsas->RutaCerrojo.c_str());
  Cierra(FAsas->Cerrojo);
  Cierra(FAsas->Fichero);
  FAsas->Ruta.clear();
  FAsas->RutaCerrojo.clear();
}

}  // namespace ostrel

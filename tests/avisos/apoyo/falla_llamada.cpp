// A preloaded library (LD_PRELOAD) that makes one chosen call of the C library fail, or kills
// the process there as a power cut would. The tests set, in the environment of the program
// they start:
//   OSTREL_FALLA_LLAMADA  the call: open, write, fsync, renameat2, ioctl... (see the list below)
//   OSTREL_FALLA_RUTA     only calls on this path count (a file descriptor's path is read from
//                         /proc/self/fd); a final '*' makes it a prefix. Unset: every path
//   OSTREL_FALLA_VEZ      the n-th counted call (from 1) is the one; unset or 0: every one
//   OSTREL_FALLA_ERRNO    the error it fails with: a name (EIO, EINVAL...) or a number
//   OSTREL_FALLA_MATA     set (to anything): SIGKILL at that call instead, before it is made
//   OSTREL_FALLA_PARA     set: SIGSTOP there (the test sees it stopped, then sends SIGCONT),
//                         and the call is made as usual unless an error is also set
//   OSTREL_FALLA_CUENTA   a file where, at a normal exit, the number of counted calls goes,
//                         so that a test can then kill at each of them in turn
// Without OSTREL_FALLA_ERRNO and OSTREL_FALLA_MATA it only counts. A second call can be made to
// fail at the same time with the same names ending in 2 (OSTREL_FALLA_LLAMADA2, ...).

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TConfiguracion {
  const char* Llamada = nullptr;
  const char* Ruta = nullptr;
  std::size_t LargoRuta = 0;
  bool Prefijo = false;
  long Vez = 0;
  int Error = 0;
  bool Mata = false;
  bool Para = false;
  const char* Cuenta = nullptr;
};

struct TNombreError {
  const char* Nombre;
  int Valor;
};

constexpr TNombreError NombresError[] = {{"EIO", EIO},
                                         {"ENOSPC", ENOSPC},
                                         {"EDQUOT", EDQUOT},
                                         {"EINVAL", EINVAL},
                                         {"EBUSY", EBUSY},
                                         {"EACCES", EACCES},
                                         {"EPERM", EPERM},
                                         {"EROFS", EROFS},
                                         {"EXDEV", EXDEV},
                                         {"ENOTSUP", ENOTSUP},
                                         {"EOPNOTSUPP", EOPNOTSUPP},
                                         {"EINTR", EINTR},
                                         {"EAGAIN", EAGAIN},
                                         {"ENOENT", ENOENT},
                                         {"EEXIST", EEXIST},
                                         {"EMLINK", EMLINK},
                                         {"ELOOP", ELOOP},
                                         {"EFBIG", EFBIG},
                                         {"ENOTDIR", ENOTDIR},
                                         {"EISDIR", EISDIR},
                                         {"EMFILE", EMFILE},
                                         {"ENFILE", ENFILE},
                                         {"ENOTEMPTY", ENOTEMPTY},
                                         {"ENOSYS", ENOSYS},
                                         {"ENOTTY", ENOTTY},
                                         {"ENAMETOOLONG", ENAMETOOLONG}};

int LeeError(const char* texto) {
  if (!texto || !*texto) return 0;
  for (const auto& e : NombresError)
    if (std::strcmp(e.Nombre, texto) == 0) return e.Valor;
  return std::atoi(texto);
}

const char* Variable(const char* nombre, const char* sufijo) {
  char completo[64];
  std::snprintf(completo, sizeof completo, "%s%s", nombre, sufijo);
  return std::getenv(completo);
}

TConfiguracion Lee(const char* sufijo) {
  TConfiguracion c;
  c.Llamada = Variable("OSTREL_FALLA_LLAMADA", sufijo);
  c.Ruta = Variable("OSTREL_FALLA_RUTA", sufijo);
  if (c.Ruta) {
    c.LargoRuta = std::strlen(c.Ruta);
    if (c.LargoRuta > 0 && c.Ruta[c.LargoRuta - 1] == '*') {
      c.Prefijo = true;
      --c.LargoRuta;
    }
  }
  if (const char* vez = Variable("OSTREL_FALLA_VEZ", sufijo)) c.Vez = std::atol(vez);
  c.Error = LeeError(Variable("OSTREL_FALLA_ERRNO", sufijo));
  c.Mata = Variable("OSTREL_FALLA_MATA", sufijo) != nullptr;
  c.Para = Variable("OSTREL_FALLA_PARA", sufijo) != nullptr;
  c.Cuenta = Variable("OSTREL_FALLA_CUENTA", sufijo);
  return c;
}

constexpr int Configuraciones = 2;

const TConfiguracion& Configuracion(int i) {
  static const TConfiguracion c[Configuraciones] = {Lee(""), Lee("2")};
  return c[i];
}

std::atomic<long> Contadas[Configuraciones] = {};

// The path behind a descriptor, through raw system calls so that nothing here is counted.
bool RutaDeDescriptor(int fd, char* ruta, std::size_t tamano) {
  char enlace[64];
  std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
  const long largo = ::syscall(SYS_readlinkat, AT_FDCWD, enlace, ruta, tamano - 1);
  if (largo < 0) return false;
  ruta[largo] = '\0';
  return true;
}

// "base/nombre" (or base alone), whole or not at all.
bool Une(char* ruta, std::size_t tamano, const char* base, const char* nombre) {
  const int n = nombre ? std::snprintf(ruta, tamano, "%s/%s", base, nombre)
                       : std::snprintf(ruta, tamano, "%s", base);
  return n >= 0 && static_cast<std::size_t>(n) < tamano;
}

// A path relative to a folder descriptor made whole, as far as the filter needs it.
bool RutaEn(int carpeta, const char* nombre, char* ruta, std::size_t tamano) {
  if (!nombre) return false;
  if (nombre[0] == '/' || carpeta == AT_FDCWD) {
    if (nombre[0] == '/') return Une(ruta, tamano, nombre, nullptr);
    char actual[4096];
    if (::syscall(SYS_getcwd, actual, sizeof actual) < 0) return false;
    return Une(ruta, tamano, actual, nombre);
  }
  char base[4096];
  if (!RutaDeDescriptor(carpeta, base, sizeof base)) return false;
  return Une(ruta, tamano, base, nombre);
}

bool CoincideRuta(const TConfiguracion& c, const char* ruta) {
  if (!c.Ruta) return true;
  if (!ruta) return false;
  if (c.Prefijo) return std::strncmp(ruta, c.Ruta, c.LargoRuta) == 0;
  return std::strcmp(ruta, c.Ruta) == 0;
}

template <class FRuta>
bool FallaSegun(int i, const char* llamada, FRuta& ruta) {
  const TConfiguracion& c = Configuracion(i);
  if (!c.Llamada || std::strcmp(c.Llamada, llamada) != 0) return false;
  if (c.Ruta) {
    char texto[4096];
    if (!ruta(texto, sizeof texto) || !CoincideRuta(c, texto)) return false;
  }
  const long n = ++Contadas[i];
  if (c.Vez > 0 && n != c.Vez) return false;
  if (c.Mata) ::syscall(SYS_kill, ::syscall(SYS_getpid), SIGKILL);
  if (c.Para) ::syscall(SYS_kill, ::syscall(SYS_getpid), SIGSTOP);
  if (c.Error == 0) return false;
  errno = c.Error;
  return true;
}

// Whether this call is the chosen one: then errno is set (or the process is dead).
template <class FRuta>
bool Falla(const char* llamada, FRuta&& ruta) {
  for (int i = 0; i < Configuraciones; ++i)
    if (FallaSegun(i, llamada, ruta)) return true;
  return false;
}

bool FallaRuta(const char* llamada, const char* nombre) {
  return Falla(llamada, [&](char* texto, std::size_t tamano) {
    return RutaEn(AT_FDCWD, nombre, texto, tamano);
  });
}
bool FallaEn(const char* llamada, int carpeta, const char* nombre) {
  return Falla(llamada, [&](char* texto, std::size_t tamano) {
    return RutaEn(carpeta, nombre, texto, tamano);
  });
}
bool FallaDescriptor(const char* llamada, int fd) {
  return Falla(llamada, [&](char* texto, std::size_t tamano) {
    return RutaDeDescriptor(fd, texto, tamano);
  });
}

template <class F>
F Real(const char* nombre) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nombre));
}

#define OSTREL_REAL(nombre) static const auto real = Real<decltype(&::nombre)>(#nombre)

struct TAlSalir {
  ~TAlSalir() {
    for (int i = 0; i < Configuraciones; ++i) {
      const TConfiguracion& c = Configuracion(i);
      if (!c.Cuenta) continue;
      if (FILE* f = std::fopen(c.Cuenta, "w")) {
        std::fprintf(f, "%ld\n", Contadas[i].load());
        std::fclose(f);
      }
    }
  }
} AlSalir;

bool ConModo(int banderas) { return (banderas & O_CREAT) || (banderas & O_TMPFILE) == O_TMPFILE; }

}  // namespace

extern "C" {

int open(const char* ruta, int banderas, ...) {
  mode_t modo = 0;
  if (ConModo(banderas)) {
    va_list va;
    va_start(va, banderas);
    modo = static_cast<mode_t>(va_arg(va, unsigned));
    va_end(va);
  }
  if (FallaRuta("open", ruta)) return -1;
  OSTREL_REAL(open);
  return real(ruta, banderas, modo);
}

int open64(const char* ruta, int banderas, ...) {
  mode_t modo = 0;
  if (ConModo(banderas)) {
    va_list va;
    va_start(va, banderas);
    modo = static_cast<mode_t>(va_arg(va, unsigned));
    va_end(va);
  }
  if (FallaRuta("open", ruta)) return -1;
  OSTREL_REAL(open64);
  return real(ruta, banderas, modo);
}

int openat(int carpeta, const char* ruta, int banderas, ...) {
  mode_t modo = 0;
  if (ConModo(banderas)) {
    va_list va;
    va_start(va, banderas);
    modo = static_cast<mode_t>(va_arg(va, unsigned));
    va_end(va);
  }
  if (FallaEn("open", carpeta, ruta)) return -1;
  OSTREL_REAL(openat);
  return real(carpeta, ruta, banderas, modo);
}

int openat64(int carpeta, const char* ruta, int banderas, ...) {
  mode_t modo = 0;
  if (ConModo(banderas)) {
    va_list va;
    va_start(va, banderas);
    modo = static_cast<mode_t>(va_arg(va, unsigned));
    va_end(va);
  }
  if (FallaEn("open", carpeta, ruta)) return -1;
  OSTREL_REAL(openat64);
  return real(carpeta, ruta, banderas, modo);
}

ssize_t read(int fd, void* destino, size_t tamano) {
  if (FallaDescriptor("read", fd)) return -1;
  OSTREL_REAL(read);
  return real(fd, destino, tamano);
}

ssize_t write(int fd, const void* origen, size_t tamano) {
  if (FallaDescriptor("write", fd)) return -1;
  OSTREL_REAL(write);
  return real(fd, origen, tamano);
}

ssize_t pwrite(int fd, const void* origen, size_t tamano, off_t desde) {
  if (FallaDescriptor("write", fd)) return -1;
  OSTREL_REAL(pwrite);
  return real(fd, origen, tamano, desde);
}

ssize_t pwrite64(int fd, const void* origen, size_t tamano, off64_t desde) {
  if (FallaDescriptor("write", fd)) return -1;
  OSTREL_REAL(pwrite64);
  return real(fd, origen, tamano, desde);
}

int fsync(int fd) {
  if (FallaDescriptor("fsync", fd)) return -1;
  OSTREL_REAL(fsync);
  return real(fd);
}

int fdatasync(int fd) {
  if (FallaDescriptor("fsync", fd)) return -1;
  OSTREL_REAL(fdatasync);
  return real(fd);
}

int ftruncate(int fd, off_t largo) {
  if (FallaDescriptor("ftruncate", fd)) return -1;
  OSTREL_REAL(ftruncate);
  return real(fd, largo);
}

int ftruncate64(int fd, off64_t largo) {
  if (FallaDescriptor("ftruncate", fd)) return -1;
  OSTREL_REAL(ftruncate64);
  return real(fd, largo);
}

int close(int fd) {
  if (FallaDescriptor("close", fd)) {
    // A failing close still closes, as Linux's does.
    const int error = errno;
    ::syscall(SYS_close, fd);
    errno = error;
    return -1;
  }
  OSTREL_REAL(close);
  return real(fd);
}

int rename(const char* viejo, const char* nuevo) {
  if (FallaRuta("rename", nuevo)) return -1;
  OSTREL_REAL(rename);
  return real(viejo, nuevo);
}

int renameat(int dv, const char* viejo, int dn, const char* nuevo) {
  if (FallaEn("rename", dn, nuevo)) return -1;
  OSTREL_REAL(renameat);
  return real(dv, viejo, dn, nuevo);
}

int renameat2(int dv, const char* viejo, int dn, const char* nuevo, unsigned banderas) {
  if (FallaEn("renameat2", dn, nuevo)) return -1;
  OSTREL_REAL(renameat2);
  return real(dv, viejo, dn, nuevo, banderas);
}

int unlink(const char* ruta) {
  if (FallaRuta("unlink", ruta)) return -1;
  OSTREL_REAL(unlink);
  return real(ruta);
}

int unlinkat(int carpeta, const char* ruta, int banderas) {
  if (FallaEn("unlink", carpeta, ruta)) return -1;
  OSTREL_REAL(unlinkat);
  return real(carpeta, ruta, banderas);
}

int link(const char* viejo, const char* nuevo) {
  if (FallaRuta("link", nuevo)) return -1;
  OSTREL_REAL(link);
  return real(viejo, nuevo);
}

int linkat(int dv, const char* viejo, int dn, const char* nuevo, int banderas) {
  if (FallaEn("link", dn, nuevo)) return -1;
  OSTREL_REAL(linkat);
  return real(dv, viejo, dn, nuevo, banderas);
}

int mkdir(const char* ruta, mode_t modo) {
  if (FallaRuta("mkdir", ruta)) return -1;
  OSTREL_REAL(mkdir);
  return real(ruta, modo);
}

int fchown(int fd, uid_t usuario, gid_t grupo) {
  if (FallaDescriptor("fchown", fd)) return -1;
  OSTREL_REAL(fchown);
  return real(fd, usuario, grupo);
}

int fchmod(int fd, mode_t modo) {
  if (FallaDescriptor("fchmod", fd)) return -1;
  OSTREL_REAL(fchmod);
  return real(fd, modo);
}

int fsetxattr(int fd, const char* nombre, const void* valor, size_t tamano, int banderas) {
  if (FallaDescriptor("fsetxattr", fd)) return -1;
  OSTREL_REAL(fsetxattr);
  return real(fd, nombre, valor, tamano, banderas);
}

int fremovexattr(int fd, const char* nombre) {
  if (FallaDescriptor("fremovexattr", fd)) return -1;
  OSTREL_REAL(fremovexattr);
  return real(fd, nombre);
}

int fcntl(int fd, int orden, ...) {
  va_list va;
  va_start(va, orden);
  void* argumento = va_arg(va, void*);  // an int or a pointer: passed on as it came
  va_end(va);
  if (FallaDescriptor("fcntl", fd)) return -1;
  OSTREL_REAL(fcntl);
  return real(fd, orden, argumento);
}

int fcntl64(int fd, int orden, ...) {
  va_list va;
  va_start(va, orden);
  void* argumento = va_arg(va, void*);
  va_end(va);
  if (FallaDescriptor("fcntl", fd)) return -1;
  OSTREL_REAL(fcntl64);
  return real(fd, orden, argumento);
}

int ioctl(int fd, unsigned long peticion, ...) {
  va_list va;
  va_start(va, peticion);
  void* argumento = va_arg(va, void*);
  va_end(va);
  if (FallaDescriptor("ioctl", fd)) return -1;
  OSTREL_REAL(ioctl);
  return real(fd, peticion, argumento);
}

}  // extern "C"

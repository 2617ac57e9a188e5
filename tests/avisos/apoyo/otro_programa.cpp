/*
 * Forks a child that locks the file in the asked form and then becomes cat. One pipe brings back a
 * single byte once the lock is held; the other is cat's input. The parent keeps that input's write
 * end, and closing it ends cat and with it the lock.
 */
#include "otro_programa.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "carpeta_temporal.h"

namespace prueba {

TOtroPrograma::TOtroPrograma(const std::filesystem::path& fichero, TForma forma) {
  int tubo[2], listo[2];
  if (::pipe(tubo) != 0 || ::pipe(listo) != 0) throw std::runtime_error("pipe");
  FPid = ::fork();
  if (FPid == 0) {
    ::close(tubo[1]);
    ::close(listo[0]);
    const int fd = ::open(fichero.c_str(), O_RDWR);
    // Zero l_start and l_len cover the whole file however far it grows, and F_OFD_SETLK demands a
    // zero l_pid.
    struct flock cerrojo {};
    cerrojo.l_whence = SEEK_SET;
    bool hecho = false;
    switch (forma) {
      case TForma::Lockf:
        hecho = ::lockf(fd, F_LOCK, 0) == 0;
        break;
      case TForma::LecturaFcntl:
        cerrojo.l_type = F_RDLCK;
        hecho = ::fcntl(fd, F_SETLK, &cerrojo) == 0;
        break;
      case TForma::DescripcionAbierta:
        cerrojo.l_type = F_WRLCK;
        hecho = ::fcntl(fd, F_OFD_SETLK, &cerrojo) == 0;
        break;
      case TForma::Flock:
        hecho = ::flock(fd, LOCK_EX) == 0;
        break;
    }
    // A failed open ends here too, as locking fd -1 fails. _exit skips the static destructors,
    // which would delete temporary folders the parent still uses.
    if (!hecho) ::_exit(3);
    ::dup2(tubo[0], 0);
    // The lock stays across exec: a record lock is the process's, the others the open
    // file's, which cat inherits.
    if (::write(listo[1], "s", 1) != 1) ::_exit(4);
    ::execlp("cat", "cat", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(tubo[0]);
  ::close(listo[1]);
  FEntrada = tubo[1];
  char c = 0;
  // If the child ends early, no write end of listo stays open and read returns 0 instead of
  // waiting.
  const bool tomado = ::read(listo[0], &c, 1) == 1;
  ::close(listo[0]);
  if (!tomado) {
    Termina();
    throw std::runtime_error("the other program did not take its lock");
  }
  // Until exec is done the process is still this program: wait for its new name.
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (LeeBytes("/proc/" + std::to_string(FPid) + "/comm") != "cat\n")
    if (std::chrono::steady_clock::now() > hasta) throw std::runtime_error("cat never started");
}

TOtroPrograma::~TOtroPrograma() { Termina(); }

void TOtroPrograma::Termina() {
  // A second call, such as the destructor's, finds -1 and does nothing.
  if (FPid <= 0) return;
  ::close(FEntrada);
  int estado = 0;
  ::waitpid(FPid, &estado, 0);
  FPid = -1;
}

}  // namespace prueba

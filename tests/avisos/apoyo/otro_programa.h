#pragma once
// A program that is not Ostrel holding a lock on a file while it runs (POSIX only): the lock is
// taken by a child that then becomes `cat`, reading its input until the test ends it.

#include <sys/types.h>

#include <filesystem>

namespace prueba {

class TOtroPrograma {
 public:
  enum class TForma {
    Lockf,               // what a script's lockf takes: a write lock from 0 to the end
    LecturaFcntl,        // a backup tool's read lock over the whole file
    DescripcionAbierta,  // a whole-file lock of the open file's own kind (F_OFD_SETLK)
    Flock                // flock(2), which record locks do not meet on a local disk
  };
  // Returns once the lock is held and the process is cat.
  TOtroPrograma(const std::filesystem::path& fichero, TForma forma);
  ~TOtroPrograma();
  TOtroPrograma(const TOtroPrograma&) = delete;
  TOtroPrograma& operator=(const TOtroPrograma&) = delete;
  void Termina();
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
  int FEntrada = -1;
};

}  // namespace prueba

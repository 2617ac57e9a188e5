#pragma once
// One running copy of the program owns a list: it holds this lock on the data file while it
// runs, and a second copy started on the same file learns that it may only look. The lock dies
// with its process, so a copy that crashed never keeps a list locked. A lock that another
// program put on the data file is told apart from the program's own, and named.

#include <filesystem>
#include <memory>
#include <string>

namespace ostrel {

class TCerrojoDatos {
 public:
  TCerrojoDatos();
  ~TCerrojoDatos();
  TCerrojoDatos(const TCerrojoDatos&) = delete;
  TCerrojoDatos& operator=(const TCerrojoDatos&) = delete;

  // Who holds the lock when it cannot be taken.
  enum class TQuien {
    Nadie,        // taken: this copy owns the list
    OtraCopia,    // another running copy of the program
    OtroPrograma  // something else holds a lock on the data file (a backup tool, a script)
  };
  struct TToma {
    TQuien Quien = TQuien::Nadie;
    // For OtroPrograma: which one, as far as the system tells ("cat", proceso 1234); empty
    // when it does not (another machine's lock on a network file, another user's process).
    std::string Programa;
  };
  // Takes the lock of the data file at ruta (through links; the file need not exist yet).
  // Unless Nadie, nothing is held.
  TToma Toma(const std::filesystem::path& ruta);
  // After a save put a new file in the old one's place, the lock moves to the new one.
  void Renueva();
  void Suelta();

 private:
  struct TAsas;
  std::unique_ptr<TAsas> FAsas;
};

}  // namespace ostrel

#pragma once
// One running copy of the program owns a list: it holds this lock on the data file while it
// runs, and a second copy started on the same file learns that it may only look. The lock dies
// with its process, so a copy that crashed never keeps a list locked.

#include <filesystem>
#include <memory>

namespace ostrel {

class TCerrojoDatos {
 public:
  TCerrojoDatos();
  ~TCerrojoDatos();
  TCerrojoDatos(const TCerrojoDatos&) = delete;
  TCerrojoDatos& operator=(const TCerrojoDatos&) = delete;

  // Takes the lock of the data file at ruta (through links; the file need not exist yet).
  // False: another running copy holds it, and nothing is held.
  bool Toma(const std::filesystem::path& ruta);
  // After a save put a new file in the old one's place, the lock moves to the new one.
  void Renueva();
  void Suelta();

 private:
  struct TAsas;
  std::unique_ptr<TAsas> FAsas;
};

}  // namespace ostrel

#pragma once
// Test fixtures: a fresh temporary folder, notices built in one line, files as bytes.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "aviso_prueba.h"
#include "avisos/aviso.h"

namespace prueba {

class TCarpetaTemporal {
 public:
  TCarpetaTemporal();
  ~TCarpetaTemporal();
  TCarpetaTemporal(const TCarpetaTemporal&) = delete;
  TCarpetaTemporal& operator=(const TCarpetaTemporal&) = delete;
  const std::filesystem::path& Ruta() const { return FRuta; }
  std::filesystem::path operator/(std::string_view nombre) const { return FRuta / nombre; }

 private:
  std::filesystem::path FRuta;
};

// A record whose every byte says where it came from, so moves and round trips show.
ostrel::TAviso AvisoMarcado(unsigned char semilla);

std::string LeeBytes(const std::filesystem::path& ruta);
void EscribeBytes(const std::filesystem::path& ruta, std::string_view bytes);
std::string Bytes(const ostrel::TAviso& aviso);

// Read-only: write permission taken from everyone (on Windows, the read-only attribute).
void QuitaPermisoEscritura(const std::filesystem::path& ruta);

// Whether this process can open the file for writing; Wine run by the Unix superuser opens
// read-only files all the same, where Windows refuses them.
bool SeAbreParaEscribir(const std::filesystem::path& ruta);
inline constexpr const char* SoloLecturaSinEfecto =
    "Wine run by the Unix superuser ignores the read-only attribute; as an ordinary user it "
    "holds, and the Linux build tests this fault in an unprivileged child";

// Sets an environment variable of this process (tests point the per-user folders at their own).
void FijaEntorno(const char* nombre, const std::filesystem::path& valor);

// Runs `cuerpo` in a child process; as root the child first drops to an unprivileged user
// (root passes permission checks that a user of the program would not). The child's exit
// code is returned; -1 when it died. Windows runs it in this process.
int EnProcesoSinPrivilegios(const std::function<int()>& cuerpo);

}  // namespace prueba

#pragma once
// Programs started by the tests (POSIX only): the list driver (lista_prueba), under the
// preloaded library that fails or kills one chosen call (falla_llamada), as root or as an
// unprivileged user; every wait has a deadline.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prueba {

// An unprivileged user and group with no other groups; a second one for two-user cases.
inline constexpr uid_t UsuarioSinPrivilegios = 65534;
inline constexpr uid_t OtroUsuarioSinPrivilegios = 12345;

struct TOrden {
  std::vector<std::string> Argumentos;  // the program first
  // Added to (or, with nullopt, taken from) this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> Entorno;
  // As root: run as this user and group (with no supplementary groups).
  std::optional<uid_t> Usuario;
  std::filesystem::path Carpeta;  // the working folder, when not empty
};

struct TResultado {
  int Codigo = -1;     // exit status, or -1 when it died of a signal
  int Senal = 0;       // the signal it died of
  bool Plazo = false;  // the deadline passed: it was killed
  std::string Salida;
  std::string Errores;
};

// The chosen call of the program fails with an error or kills it (see falla_llamada.cpp).
// Vez 0: every call; Ruta empty: every path (a final '*': a prefix).
struct TFalla {
  std::string Llamada;
  std::string Error;  // "EIO", "EINVAL"...; empty with Mata
  long Vez = 0;
  std::string Ruta;
  bool Mata = false;
  bool Para = false;  // SIGSTOP there instead (see TProceso::EsperaParado)
};
// The environment that puts the library under the program with that failure.
std::vector<std::pair<std::string, std::optional<std::string>>> EntornoFalla(const TFalla& falla);

// The driver and the library, copied where any user can run them (the build may lie in a
// folder other users cannot enter).
std::filesystem::path ProgramaLista();
std::filesystem::path BibliotecaFalla();

class TProceso {
 public:
  explicit TProceso(const TOrden& orden);
  ~TProceso();
  TProceso(const TProceso&) = delete;
  TProceso& operator=(const TProceso&) = delete;
  pid_t Pid() const { return FPid; }
  // Waits, until the deadline, for the output to hold `texto`; false if it never does.
  bool EsperaSalida(const std::string& texto,
                    std::chrono::milliseconds plazo = std::chrono::seconds(30));
  // Closes its input (a waiting driver then ends) and waits for its end, killing it at the
  // deadline.
  TResultado Termina(std::chrono::milliseconds plazo = std::chrono::seconds(60));
  // Waits until it is stopped (true) or has ended (false).
  bool EsperaParado();
  void Continua();
  // SIGKILL now, and waits.
  TResultado Mata();

 private:
  void Lee(int plazoMs);
  TResultado Espera(std::chrono::milliseconds plazo);
  pid_t FPid = -1;
  int FEntrada = -1, FSalida = -1, FErrores = -1;
  TResultado FResultado;
};

// Runs the order to its end.
TResultado Ejecuta(const TOrden& orden, std::chrono::milliseconds plazo = std::chrono::seconds(60));

}  // namespace prueba

#pragma once
// The two run-time errors the program reports, plus the refusals the store adds.

#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel {

// Common root: every error the core throws carries a message ready for the error box.
class TError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input/output error with a classic code. The codes and their texts are those of the run time the
// program was first written for: 2 "File not found", 3 "Invalid filename", 4 "Too many open
// files", 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid
// numeric input", any other "I/O error N". Users have read them in the error box for years and
// may have written them down or scripted around them, so they stay as they are, in English; what
// the program adds around them (which file, why) is Spanish. errno is mapped onto them
// (CodigoDeErrno); an errno with no classic code becomes 1000 + errno ("I/O error 1005" is EIO),
// so it can never be read as one of the classic ones.
class TErrorEntradaSalida : public TError {
 public:
  explicit TErrorEntradaSalida(int codigo);
  // What the user needs to know first, then the code's message (ConTextoDelSistema).
  TErrorEntradaSalida(int codigo, std::string_view mas);
  int Codigo() const noexcept { return FCodigo; }

 private:
  int FCodigo;
};

// A day, month and year that cannot be turned into a day number.
class TErrorFecha : public TError {
 public:
  TErrorFecha();
};

// The data file could not be loaded (or holds more notices than fit): it is never written over.
class TErrorFicheroBloqueado : public TError {
 public:
  using TError::TError;
};

inline constexpr std::string_view TextoErrorFecha = "Invalid argument to date encode";
inline constexpr std::string_view TextoDemasiadosAvisos =
    "El fichero de datos tiene más de 150 avisos y no se ha cargado; no se escribirá sobre él";
inline constexpr std::string_view TextoFicheroBloqueado =
    "El fichero de datos no se ha cargado; para no perder sus avisos, no se guardará ningún cambio";

// "File not found", "I/O error 32", ...
std::string MensajeEntradaSalida(int codigo);

// A sentence of ours, then the system's text that goes with it:
// "El fichero … está en …. Error del sistema: Disk full".
std::string ConTextoDelSistema(std::string_view frase, std::string_view sistema);

// The error box's text: a full stop is added unless the last character is "." or below it.
std::string TextoCajaError(std::string_view mensaje);

// errno of a failed POSIX call onto the classic codes; an errno without a classic
// meaning becomes 1000 + errno, which reads "I/O error N" and collides with none.
int CodigoDeErrno(int numero);

// A Windows GetLastError code is already a classic code and passes straight through, except
// the two "disk full" codes (39 and 112), which read "Disk full" as 101.
int CodigoDeErrorWindows(unsigned long numero);

}  // namespace ostrel

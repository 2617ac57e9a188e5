/*
 * Turns system failures into the message and code that an exception carries. CodigoDeErrno and
 * CodigoDeErrorWindows first map a system's number to a classic code, MensajeEntradaSalida gives
 * that code its text, and the TErrorEntradaSalida constructors store both.
 */
#include "errores.h"

#include <cerrno>

namespace ostrel {

TErrorEntradaSalida::TErrorEntradaSalida(int codigo)
    : TError(MensajeEntradaSalida(codigo)), FCodigo(codigo) {}

TErrorEntradaSalida::TErrorEntradaSalida(int codigo, std::string_view mas)
    : TError(ConTextoDelSistema(mas, MensajeEntradaSalida(codigo))), FCodigo(codigo) {}

TErrorFecha::TErrorFecha() : TError(std::string(TextoErrorFecha)) {}

std::string MensajeEntradaSalida(int codigo) {
  switch (codigo) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    // Codes without a text of their own keep their number in the message, including those from
    // 1000 up that CodigoDeErrno makes.
    default:
      return "I/O error " + std::to_string(codigo);
  }
}

std::string ConTextoDelSistema(std::string_view frase, std::string_view sistema) {
  return std::string(frase) + ". Error del sistema: " + std::string(sistema);
}

std::string TextoCajaError(std::string_view mensaje) {
  std::string texto(mensaje);
  // The comparison is by byte value, so a text ending in "!" or ")" gets no full stop, as both
  // sort below ".". The unsigned cast makes the last byte of a UTF-8 letter count as above it; an
  // empty text stays empty.
  if (!texto.empty() && static_cast<unsigned char>(texto.back()) > '.') texto += '.';
  return texto;
}

int CodigoDeErrno(int numero) {
  switch (numero) {
    case ENOENT:
      return 2;
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR:
    case EBUSY:
    case ETXTBSY:
      return 5;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return 101;
    default:
      return 1000 + numero;
  }
}

int CodigoDeErrorWindows(unsigned long numero) {
  constexpr unsigned long ErrorHandleDiskFull = 39, ErrorDiskFull = 112;
  // Both must become 101 here, since passed through they would read "I/O error 39" and "I/O error
  // 112".
  if (numero == ErrorHandleDiskFull || numero == ErrorDiskFull) return 101;
  return static_cast<int>(numero);
}

}  // namespace ostrel

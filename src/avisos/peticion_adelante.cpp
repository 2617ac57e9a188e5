/*
 * Builds and reads the one-line request that brings the open window forward. Both directions check
 * the token with TestigoValido, and a bad token costs only itself, not the request.
 */
#include "peticion_adelante.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr std::string_view Orden = "adelante";
}  // namespace

bool TestigoValido(std::string_view testigo) {
  if (testigo.empty() || testigo.size() > LargoMaximoTestigo) return false;
  // Bytes from 0x80 up fail whether char is signed (negative) or not (above 0x7f).
  return std::all_of(testigo.begin(), testigo.end(),
                     [](char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; });
}

std::string PeticionAdelante(std::string_view testigo) {
  std::string peticion(Orden);
  if (TestigoValido(testigo)) {
    peticion += ' ';
    peticion += testigo;
  }
  peticion += '\n';
  return peticion;
}

std::optional<std::string> LeePeticionAdelante(std::string_view linea) {
  if (linea.size() > LargoMaximoPeticion || !linea.starts_with(Orden) || !linea.ends_with('\n'))
    return std::nullopt;
  // Both ends were matched above, so the length cannot wrap: "adelante abc\n" leaves 13 - 8 - 1 =
  // 4 characters, " abc".
  std::string_view resto = linea.substr(Orden.size(), linea.size() - Orden.size() - 1);
  if (resto.empty()) return std::string();
  if (resto.front() != ' ') return std::nullopt;
  resto.remove_prefix(1);
  // A token that is not one is dropped; the request still holds.
  return TestigoValido(resto) ? std::string(resto) : std::string();
}

}  // namespace ostrel

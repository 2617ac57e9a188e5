/*
 * Packs the new and old contents of a save into one string and reads them back only if every check
 * passes. EmpaquetaCopia and DesempaquetaCopia must agree on the field order and on the
 * little-endian form that Pon writes and Toma reads. EsEstadoDeLaCopia then compares a data file
 * with an unpacked copy, byte by byte.
 */
#include "copia_seguridad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "fichero_datos.h"

namespace ostrel {
namespace {

constexpr std::string_view Marca = "OstrelC1";
constexpr std::size_t Campos = 5;  // new length and hash, old length and hash, header hash
// 8 bytes of mark and five 8-byte fields make 48; the parts start right after them.
constexpr std::size_t Cabecera = 8 + Campos * 8;

void Pon(std::string& bytes, std::uint64_t valor) {
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((valor >> (8 * i)) & 0xFF);
}

// Needs 8 bytes from desde on; the caller checks the size. It starts at the highest byte, and the
// unsigned cast keeps bytes from 0x80 up from being sign-extended over the rest.
std::uint64_t Toma(const std::string& bytes, std::size_t desde) {
  std::uint64_t valor = 0;
  for (int i = 7; i >= 0; --i)
    valor = valor << 8 | static_cast<unsigned char>(bytes[desde + static_cast<std::size_t>(i)]);
  return valor;
}

std::uint64_t Suma(std::string_view bytes) { return SumaBytes(bytes.data(), bytes.size()); }

}  // namespace

std::size_t MaximoCopia() { return Cabecera + 2 * LimiteFichero; }

std::string EmpaquetaCopia(const TCopiaSeguridad& copia) {
  std::string bytes(Marca);
  Pon(bytes, copia.Nuevo.size());
  Pon(bytes, Suma(copia.Nuevo));
  Pon(bytes, copia.Viejo.size());
  Pon(bytes, Suma(copia.Viejo));
  // The header hash is taken before it is appended, so it covers the first 40 bytes: the mark and
  // the four fields before it.
  Pon(bytes, Suma(bytes));
  return bytes + copia.Nuevo + copia.Viejo;
}

std::optional<TCopiaSeguridad> DesempaquetaCopia(const std::string& bytes) {
  if (bytes.size() < Cabecera || bytes.compare(0, Marca.size(), Marca) != 0) return std::nullopt;
  std::array<std::uint64_t, Campos> campo{};
  for (std::size_t i = 0; i < Campos; ++i) campo[i] = Toma(bytes, Marca.size() + 8 * i);
  // The header is proven before its lengths are used to cut the string.
  if (campo[4] != Suma(std::string_view(bytes).substr(0, Cabecera - 8))) return std::nullopt;
  const std::uint64_t largoNuevo = campo[0], largoViejo = campo[2];
  // Each length is bounded before they are added, so an absurd one cannot make the sum wrap round
  // to the real size. The size must match exactly: trailing bytes are refused too.
  if (largoNuevo > LimiteFichero || largoViejo > LimiteFichero ||
      bytes.size() != Cabecera + largoNuevo + largoViejo)
    return std::nullopt;
  TCopiaSeguridad copia{bytes.substr(Cabecera, largoNuevo),
                        bytes.substr(Cabecera + largoNuevo, largoViejo)};
  if (Suma(copia.Nuevo) != campo[1] || Suma(copia.Viejo) != campo[3]) return std::nullopt;
  return copia;
}

bool EsEstadoDeLaCopia(const std::string& fichero, const TCopiaSeguridad& copia) {
  // The save only writes from the first byte on and cuts the file at the new length.
  const std::size_t corto = std::min(copia.Nuevo.size(), copia.Viejo.size());
  const std::size_t largo = std::max(copia.Nuevo.size(), copia.Viejo.size());
  // With "AB" as new and "XYZ" as old, "AY" and "ABZ" pass, while "A" is too short and "ABQ" fails
  // at its third byte, which only the old text could supply.
  if (fichero.size() < corto || fichero.size() > largo) return false;
  for (std::size_t i = 0; i < fichero.size(); ++i) {
    const bool delNuevo = i < copia.Nuevo.size() && fichero[i] == copia.Nuevo[i];
    const bool delViejo = i < copia.Viejo.size() && fichero[i] == copia.Viejo[i];
    if (!delNuevo && !delViejo) return false;
  }
  return true;
}

}  // namespace ostrel

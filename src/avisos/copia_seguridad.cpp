/*
 * Packs a save's new list, old bytes and file identity into one string, and takes them out again
 * only when sizes and hashes agree. EmpaquetaCopia and DesempaquetaCopia share one layout, so a
 * change to the field order in one must be made in the other. ListaDeCopiaAnterior handles the
 * earlier forms, and EsEstadoDeLaCopia compares a file's bytes with both parts of an unpacked
 * copy.
 */
#include "copia_seguridad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "aviso.h"
#include "campos_cabecera.h"

namespace ostrel {
namespace {

constexpr std::string_view Marca = "OstrelC2";
// New length and hash, old length and hash, the file's volume and number, the header's hash.
constexpr std::size_t Campos = 7;
// 8 bytes of mark and 7 fields of 8: the new list starts at byte 64.
constexpr std::size_t Cabecera = 8 + Campos * 8;
// The checksummed copy of the version before, which did not name its file.
constexpr std::string_view MarcaAnterior = "OstrelC1";
constexpr std::size_t CabeceraAnterior = 8 + 5 * 8;

// A list this program writes: whole records, no more than the store holds.
bool EsLista(std::string_view bytes) {
  // Zero bytes pass too: a list without notices is still a list.
  return bytes.size() % TamanoAviso == 0 && bytes.size() <= MaxAvisos * TamanoAviso;
}
}  // namespace

std::size_t MaximoCopia() { return Cabecera + 2 * LimiteFichero; }

std::string EmpaquetaCopia(const TCopiaSeguridad& copia) {
  std::string bytes(Marca);
  PonCampo(bytes, copia.Nuevo.size());
  PonCampo(bytes, SumaDe(copia.Nuevo));
  PonCampo(bytes, copia.Viejo.size());
  PonCampo(bytes, SumaDe(copia.Viejo));
  PonCampo(bytes, copia.Fichero.Volumen);
  PonCampo(bytes, copia.Fichero.Numero);
  // The hash is computed before PonCampo appends it, so it covers the 56 bytes of mark and six
  // fields.
  PonCampo(bytes, SumaDe(bytes));
  return bytes + copia.Nuevo + copia.Viejo;
}

std::optional<TCopiaSeguridad> DesempaquetaCopia(const std::string& bytes) {
  if (bytes.size() < Cabecera || bytes.compare(0, Marca.size(), Marca) != 0) return std::nullopt;
  std::array<std::uint64_t, Campos> campo{};
  for (std::size_t i = 0; i < Campos; ++i) campo[i] = TomaCampo(bytes, Marca.size() + 8 * i);
  // The header is proven before its lengths are used to cut the string.
  if (campo[6] != SumaDe(std::string_view(bytes).substr(0, Cabecera - 8))) return std::nullopt;
  const std::uint64_t largoNuevo = campo[0], largoViejo = campo[2];
  // Each length is capped first, so that the sum below cannot wrap round to the real size.
  if (largoNuevo > LimiteFichero || largoViejo > LimiteFichero ||
      bytes.size() != Cabecera + largoNuevo + largoViejo)
    return std::nullopt;
  TCopiaSeguridad copia{bytes.substr(Cabecera, largoNuevo),
                        bytes.substr(Cabecera + largoNuevo, largoViejo),
                        {campo[4], campo[5]}};
  // Only the new part must be whole records; the old one is whatever the file held.
  if (SumaDe(copia.Nuevo) != campo[1] || SumaDe(copia.Viejo) != campo[3] || !EsLista(copia.Nuevo))
    return std::nullopt;
  return copia;
}

std::optional<std::string> ListaDeCopiaAnterior(const std::string& bytes) {
  // Without this, a damaged copy in the current form could pass for a bare list at the end, if its
  // size happened to fit.
  if (bytes.compare(0, Marca.size(), Marca) == 0) return std::nullopt;
  if (bytes.size() >= CabeceraAnterior &&
      bytes.compare(0, MarcaAnterior.size(), MarcaAnterior) == 0) {
    std::array<std::uint64_t, 5> campo{};
    for (std::size_t i = 0; i < campo.size(); ++i)
      campo[i] = TomaCampo(bytes, MarcaAnterior.size() + 8 * i);
    if (campo[4] != SumaDe(std::string_view(bytes).substr(0, CabeceraAnterior - 8)))
      return std::nullopt;
    const std::uint64_t largoNuevo = campo[0], largoViejo = campo[2];
    if (largoNuevo > LimiteFichero || largoViejo > LimiteFichero ||
        bytes.size() != CabeceraAnterior + largoNuevo + largoViejo)
      return std::nullopt;
    std::string nuevo = bytes.substr(CabeceraAnterior, largoNuevo);
    if (SumaDe(nuevo) != campo[1] ||
        SumaDe(std::string_view(bytes).substr(CabeceraAnterior + largoNuevo)) != campo[3] ||
        !EsLista(nuevo))
      return std::nullopt;
    return nuevo;
  }
  // Before that, the copy was the new list itself.
  if (bytes.empty() || !EsLista(bytes)) return std::nullopt;
  return bytes;
}

bool EsEstadoDeLaCopia(const std::string& fichero, const TCopiaSeguridad& copia) {
  // The save only writes from the first byte on and cuts the file at the new length.
  const std::size_t corto = std::min(copia.Nuevo.size(), copia.Viejo.size());
  const std::size_t largo = std::max(copia.Nuevo.size(), copia.Viejo.size());
  // A file caught between the two lengths is accepted: with parts of 3 and 4 bytes, only sizes 3
  // and 4 go on.
  if (fichero.size() < corto || fichero.size() > largo) return false;
  for (std::size_t i = 0; i < fichero.size(); ++i) {
    // Bytes may come from either part in any mix. With new "ABC" and old "AXYZ", "ABYZ" passes,
    // but "AQC" fails at Q. The index tests keep the shorter part from being read past its end.
    const bool delNuevo = i < copia.Nuevo.size() && fichero[i] == copia.Nuevo[i];
    const bool delViejo = i < copia.Viejo.size() && fichero[i] == copia.Viejo[i];
    if (!delNuevo && !delViejo) return false;
  }
  return true;
}

}  // namespace ostrel

// What the file layer names: the records' bytes, its temporary files and the copies it sets
// aside.

#include <cstdio>

#include "fichero_datos_p.h"
#include "fichero_sistema.h"
#include "ficheros_lista.h"

namespace ostrel {
namespace {

constexpr std::size_t MaximoNombre = 255;  // bytes on Linux, UTF-16 units on Windows

// The first `maximo` units of the name, never cutting a character in two.
TNombreFichero Corta(const TNombreFichero& nombre, std::size_t maximo) {
  if (nombre.size() <= maximo) return nombre;
  // The cut may fall short of maximo, when that point lies inside a character.
  return nombre.substr(0, sistema::FinDeCaracter(nombre, maximo));
}

// Copies unit by unit, widening on Windows, so it is right only for ASCII text.
TNombreFichero Nativo(std::string_view ascii) { return TNombreFichero(ascii.begin(), ascii.end()); }

constexpr std::string_view FinTemporal = ".nuevo-";
// PrefijoTemporal reserves this many units, so longer random endings need a larger number here.
constexpr std::size_t LetrasTemporal = 6;  // what follows FinTemporal in a new temporary name

}  // namespace

std::string BytesDe(const TAviso* origen, std::size_t n) {
  std::string bytes;
  bytes.reserve(n * TamanoAviso);
  for (std::size_t k = 0; k < n; ++k) {
    // The byte order is changed on a copy, so the caller's records stay in the machine's own
    // order.
    TAviso registro = origen[k];
    IntercambiaOrdenSiHaceFalta(registro);
    bytes.append(reinterpret_cast<const char*>(&registro), TamanoAviso);
  }
  return bytes;
}

TNombreFichero PrefijoTemporal(const TNombreFichero& nombre) {
  // The name keeps at most 255 - 7 - 6 = 242 units, so the prefix and six more letters fit in 255.
  // EsTemporalPropio builds its prefix here too, which lets it recognise the temporaries of names
  // that were cut.
  return Corta(nombre, MaximoNombre - FinTemporal.size() - LetrasTemporal) + Nativo(FinTemporal);
}

// Ours: the prefix, then letters, digits and dashes only (this program's older builds named
// them "<name>.nuevo-<pid>-<count>-<clock>").
bool EsTemporalPropio(const TNombreFichero& candidato, const TNombreFichero& nombre) {
  const TNombreFichero prefijo = PrefijoTemporal(nombre);
  // A candidate equal to the bare prefix is refused: at least one unit must follow it.
  if (candidato.size() <= prefijo.size() || candidato.compare(0, prefijo.size(), prefijo) != 0)
    return false;
  for (std::size_t i = prefijo.size(); i < candidato.size(); ++i) {
    const auto c = candidato[i];
    const bool letra = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!letra) return false;
  }
  return true;
}

namespace {
std::filesystem::path RutaGuardada(const std::filesystem::path& ruta,
                                   const std::filesystem::path& copia, std::string_view como,
                                   const std::string& bytes) {
  char clave[17];
  std::snprintf(clave, sizeof clave, "%016llx",
                static_cast<unsigned long long>(SumaBytes(bytes.data(), bytes.size())));
  return copia.parent_path() /
         (Corta(ruta.filename().native(), 200) + Nativo(como) + Nativo(clave));
}
}  // namespace

std::filesystem::path RutaCopiaApartada(const std::filesystem::path& ruta,
                                        const std::filesystem::path& copia,
                                        const std::string& bytes) {
  return RutaGuardada(ruta, copia, ".copia-de-seguridad-", bytes);
}

std::filesystem::path RutaCopiaEstropeada(const std::filesystem::path& ruta,
                                          const std::filesystem::path& copia,
                                          const std::string& bytes) {
  return RutaGuardada(ruta, copia, ".copia-estropeada-", bytes);
}

std::filesystem::path RutaRecuperacion(const std::filesystem::path& ruta) {
  return FicherosDe(ruta).Recuperacion();
}

}  // namespace ostrel

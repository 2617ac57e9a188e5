// What the file layer names and says: the records' bytes, texts, names and the hash.

#include "fichero_datos.h"
#include "fichero_sistema.h"
#include "ficheros_lista.h"

namespace ostrel {
namespace {

constexpr std::size_t MaximoNombre = 255;  // bytes on Linux, UTF-16 units on Windows

// The first `maximo` units of the name, never cutting a character in two.
TNombreFichero Corta(const TNombreFichero& nombre, std::size_t maximo) {
  if (nombre.size() <= maximo) return nombre;
  return nombre.substr(0, sistema::FinDeCaracter(nombre, maximo));
}

TNombreFichero Nativo(std::string_view ascii) { return TNombreFichero(ascii.begin(), ascii.end()); }

constexpr std::string_view FinTemporal = ".nuevo-";
constexpr std::size_t LetrasTemporal = 6;  // what follows FinTemporal in a new temporary name

}  // namespace

std::string BytesDe(const TAviso* origen, std::size_t n) {
  std::string bytes;
  bytes.reserve(n * TamanoAviso);
  for (std::size_t k = 0; k < n; ++k) {
    TAviso registro = origen[k];
    IntercambiaOrdenSiHaceFalta(registro);
    bytes.append(reinterpret_cast<const char*>(&registro), TamanoAviso);
  }
  return bytes;
}

std::string TextoNoEsFichero(const std::filesystem::path& ruta, std::string_view clase) {
  const auto texto = ruta.u8string();
  return "El fichero de datos \"" + std::string(texto.begin(), texto.end()) +
         "\" no es un fichero normal sino " + std::string(clase) +
         ": no se ha leído y no se guardará en él ningún cambio";
}

std::string TextoSinSitioParaCopia(const std::filesystem::path& carpeta, std::string_view porque) {
  const auto texto = carpeta.u8string();
  return "El fichero de datos no se ha cambiado: la copia de seguridad que protege este guardado "
         "no cabe en su carpeta \"" +
         std::string(texto.begin(), texto.end()) + "\", que no se puede escribir, y " +
         std::string(porque);
}

std::string TextoCopiaNoCompartida(const std::filesystem::path& carpeta) {
  const auto texto = carpeta.u8string();
  return "El fichero de datos no se ha cambiado: otros usuarios lo usan, y su carpeta \"" +
         std::string(texto.begin(), texto.end()) +
         "\" no se puede escribir, así que la copia de seguridad que protege este guardado solo "
         "podría quedar en su carpeta de datos personal, donde ellos no la encontrarían si el "
         "guardado quedara a medias. Para guardar, pida permiso de escritura en esa carpeta a "
         "quien la administra, o guarde la lista en una carpeta suya";
}

std::string TextoCopiaGuardada(const std::filesystem::path& copia) {
  const auto texto = copia.u8string();
  return "El fichero de datos puede haber quedado incompleto; la lista de avisos entera está en la "
         "copia de seguridad \"" +
         std::string(texto.begin(), texto.end()) + "\" y se repondrá al volver a abrir el programa";
}

std::string TextoFicheroEnorme(const std::filesystem::path& ruta) {
  const auto texto = ruta.u8string();
  return "El fichero de datos \"" + std::string(texto.begin(), texto.end()) +
         "\" es mayor que cualquier lista de avisos: no se ha escrito sobre él";
}

std::uint64_t SumaBytes(const void* bytes, std::size_t tamano, std::uint64_t suma) {
  if (suma == 0) suma = 14695981039346656037ull;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < tamano; ++i) {
    suma ^= p[i];
    suma *= 1099511628211ull;
  }
  return suma;
}

TNombreFichero PrefijoTemporal(const TNombreFichero& nombre) {
  return Corta(nombre, MaximoNombre - FinTemporal.size() - LetrasTemporal) + Nativo(FinTemporal);
}

// Ours: the prefix, then letters, digits and dashes only (this program's older builds named
// them "<name>.nuevo-<pid>-<count>-<clock>").
bool EsTemporalPropio(const TNombreFichero& candidato, const TNombreFichero& nombre) {
  const TNombreFichero prefijo = PrefijoTemporal(nombre);
  if (candidato.size() <= prefijo.size() || candidato.compare(0, prefijo.size(), prefijo) != 0)
    return false;
  for (std::size_t i = prefijo.size(); i < candidato.size(); ++i) {
    const auto c = candidato[i];
    const bool letra = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!letra) return false;
  }
  return true;
}

std::filesystem::path RutaCopiaJunto(const std::filesystem::path& ruta) {
  return FicherosDe(ruta).CopiaJunto();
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

std::filesystem::path RutaCopiasVistas(const std::filesystem::path& ruta) {
  return FicherosDe(ruta).CopiasVistas();
}

std::filesystem::path RutaCopiaGuardado(const std::filesystem::path& ruta) {
  return FicherosDe(ruta).CopiaEnCarpetaUsuario();
}

std::filesystem::path RutaRecuperacion(const std::filesystem::path& ruta) {
  return FicherosDe(ruta).Recuperacion();
}

}  // namespace ostrel

/*
 * Keeps, for each data file, the last judged day in a small state file, and reads it back so that
 * missed notices can be counted from there. ApuntaUltimoJuicio writes the day in the fixed form
 * that LeeUltimoJuicio fetches and LeeDiaJuzgado checks; InicioPerdidos then decides whether that
 * day can serve as a start. Reader and writer both take the path from FicherosDe, so they agree on
 * the place. A failed read gives no day, a failed write a text for the user.
 */
#include "ultimo_juicio.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "fichero_estado.h"
#include "ficheros_lista.h"
#include "ruta_datos.h"
#include "ruta_utf8.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// Ten characters of date and the line feed, as in "2027-03-22\n".
constexpr std::size_t LargoDia = 11;

std::string TextoSinUltimoJuicio(const fs::path& ruta, const std::string& porque) {
  return "Ostrel no puede apuntar en \"" + Utf8(ruta) +
         "\" el día en que mostró los avisos por última vez: " + porque +
         ". Si pasa el plazo de un aviso mientras Ostrel no está abierto, no se le podrá avisar "
         "de ello al abrirlo";
}

}  // namespace

// Hecho and Otro both end in the general text with the system's code, so this is to be asked only
// after a failed write.
std::string PorQueNoSeEscribe(const TEscrituraEstado& escritura) {
  switch (escritura.Clase) {
    case TEscrituraEstado::Hecho:
      break;
    case TEscrituraEstado::SinPermiso:
      return "no hay permiso para escribir en su carpeta";
    case TEscrituraEstado::SoloLectura:
      return "el disco es de solo lectura";
    case TEscrituraEstado::Lleno:
      return "el disco está lleno";
    case TEscrituraEstado::Carpeta:
      return "en su lugar hay una carpeta que no está vacía";
    case TEscrituraEstado::Otro:
      break;
  }
  return "el sistema no lo escribe (error " + std::to_string(escritura.Codigo) + ")";
}

std::optional<TFecha> LeeDiaJuzgado(std::string_view texto) {
  // The size is tested first, which keeps the fixed indexes below in range.
  if (texto.size() != LargoDia || texto[4] != '-' || texto[7] != '-' || texto[10] != '\n')
    return {};
  unsigned partes[3] = {0, 0, 0};
  const std::size_t inicio[3] = {0, 5, 8};
  const std::size_t largo[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = inicio[p]; i < inicio[p] + largo[p]; ++i) {
      if (texto[i] < '0' || texto[i] > '9') return {};
      // "2027" grows as 2, 20, 202, 2027.
      partes[p] = partes[p] * 10 + static_cast<unsigned>(texto[i] - '0');
    }
  const TFecha dia{std::chrono::year{static_cast<int>(partes[0])}, std::chrono::month{partes[1]},
                   std::chrono::day{partes[2]}};
  // ok() refuses days such as 2027-02-30 but accepts year 0, hence the second test.
  if (!dia.ok() || partes[0] < 1) return {};
  return dia;
}

std::optional<TFecha> LeeUltimoJuicio(const fs::path& datos) {
  const fs::path ruta = FicherosDe(datos).UltimoJuicio();
  if (ruta.empty()) return {};
  const TLecturaEstado lectura = LeeEstado(ruta, LargoDia);
  if (lectura.Clase != TLecturaEstado::Leido) return {};
  return LeeDiaJuzgado(lectura.Bytes);
}

std::optional<TFecha> InicioPerdidos(std::optional<TFecha> juzgado, TFecha hoy) {
  // A kept day equal to today passes and is returned.
  if (juzgado && hoy < *juzgado) return {};
  return juzgado;
}

std::string ApuntaUltimoJuicio(const fs::path& datos, TFecha dia) {
  const TFicherosLista ficheros = FicherosDe(datos);
  const fs::path ruta = ficheros.UltimoJuicio();
  if (ruta.empty()) return TextoSinUltimoJuicio(datos.parent_path(), PorQueSinCarpetaUsuario());
  // A true result means the folder could not be made; a list with its state beside it skips this
  // step.
  if (ficheros.EnCarpetaUsuario() && CreaCarpetaPrivada(ruta.parent_path()))
    return TextoSinUltimoJuicio(ruta, PorQueSinCarpetaUsuario());
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u\n", static_cast<int>(dia.year()),
                static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
  const TEscrituraEstado escritura = EscribeEstado(ruta, texto);
  if (escritura.Clase == TEscrituraEstado::Hecho) return {};
  return TextoSinUltimoJuicio(ruta, PorQueNoSeEscribe(escritura));
}

}  // namespace ostrel

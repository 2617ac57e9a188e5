/*
 * Keeps one day per data file as a short text at the path RutaUltimoJuicio gives. The writer fills
 * a second file beside it and renames that over the old one; the reader takes a few bytes and
 * accepts only the exact form the writer produces.
 */
#include "ultimo_juicio.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "fichero_datos.h"
#include "ruta_datos.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// "AAAA-MM-DD\n" and nothing else.
std::optional<TFecha> LeeDia(const std::string& texto) {
  if (texto.size() != 11 || texto[4] != '-' || texto[7] != '-' || texto[10] != '\n') return {};
  unsigned partes[3] = {0, 0, 0};
  const std::size_t inicio[3] = {0, 5, 8};
  const std::size_t largo[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = inicio[p]; i < inicio[p] + largo[p]; ++i) {
      if (texto[i] < '0' || texto[i] > '9') return {};
      partes[p] = partes[p] * 10 + static_cast<unsigned>(texto[i] - '0');
    }
  const TFecha dia{std::chrono::year{static_cast<int>(partes[0])}, std::chrono::month{partes[1]},
                   std::chrono::day{partes[2]}};
  // Digits alone do not make a date: 2027-02-30 gets this far and ok() refuses it. Year 0 is valid
  // for chrono, so it is refused apart.
  if (!dia.ok() || partes[0] < 1) return {};
  return dia;
}

}  // namespace

std::optional<TFecha> LeeUltimoJuicio(const fs::path& datos) {
  const fs::path ruta = RutaUltimoJuicio(datos);
  if (ruta.empty()) return {};
  std::ifstream entrada(ruta, std::ios::binary);
  if (!entrada) return {};
  std::string texto;
  // A day is 11 bytes: anything longer is not ours to read whole.
  texto.resize(16);
  entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
  // Cut to what was really read. A longer file still leaves more than 11 bytes here, so LeeDia
  // refuses it by size.
  texto.resize(static_cast<std::size_t>(entrada.gcount()));
  return LeeDia(texto);
}

bool ApuntaUltimoJuicio(const fs::path& datos, TFecha dia) {
  const fs::path ruta = RutaUltimoJuicio(datos);
  if (ruta.empty() || CreaCarpetaPrivada(ruta.parent_path())) return false;
  char texto[16];
  // Zero padding gives the fixed positions LeeDia checks: 5 March 2004 becomes 2004-03-05.
  std::snprintf(texto, sizeof texto, "%04d-%02u-%02u\n", static_cast<int>(dia.year()),
                static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
  fs::path nuevo = ruta;
  nuevo += ".nuevo";
  {
    std::ofstream salida(nuevo, std::ios::binary | std::ios::trunc);
    salida << texto;
    // Closed before the test, so that a failure to write out the buffered bytes is seen too.
    salida.close();
    if (!salida) {
      std::error_code ignorado;
      fs::remove(nuevo, ignorado);
      return false;
    }
  }
  std::error_code error;
  fs::rename(nuevo, ruta, error);
  if (error) fs::remove(nuevo, error);
  return !error;
}

}  // namespace ostrel

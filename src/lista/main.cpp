// ostrel-lista: prints the rows of a data file as the window would show them on a given day,
// writes them as an iCalendar calendar, or says by its exit status whether any is due.
// It shares the core with the program; only an import writes the file, through the program's
// own save and lock.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "avisos/errores.h"
#include "avisos/fecha.h"
#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/lista_avisos.h"
#include "avisos/ruta_datos.h"
#include "avisos/ruta_ejecutable.h"
#include "avisos/ruta_utf8.h"
#include "avisos/textos.h"
#include "avisos/version.h"
#include "calendario_ics.h"
#include "consola.h"
#include "importacion_ics.h"
#include "lectura_ics.h"
#include "listado.h"

namespace {

constexpr std::string_view Uso =
    "Uso: ostrel-lista [--hoy AAAA-MM-DD] [--ics | --si-hay-avisos] [FICHERO]\n"
    "     ostrel-lista --importa-ics CALENDARIO.ics [--solo-validos] [--hoy AAAA-MM-DD] [FICHERO]\n"
    "     ostrel-lista --fichero-datos [FICHERO]\n"
    "     ostrel-lista --version | --help\n"
    "\n"
    "Muestra los avisos del fichero de datos FICHERO tal como los enseña la ventana en el día\n"
    "dado (por omisión, hoy): una línea por aviso con el número de fila, la fecha, la\n"
    "antelación, la repetición, el texto y el estado (normal, caducado, en-limite,\n"
    "fecha-invalida, o hecho y manana para los que el usuario marcó), separados por tabuladores; "
    "al final, la línea del total.\n"
    "Sin FICHERO, el fichero de datos que usa el programa Ostrel instalado junto a esta orden.\n"
    "\n"
    "  --hoy AAAA-MM-DD  juzga los avisos en ese día\n"
    "  --ics             escribe los avisos en formato iCalendar (RFC 5545)\n"
    "  --si-hay-avisos   no escribe nada: termina con 0 si algún aviso está en su plazo\n"
    "                    de antelación sin marcar como hecho o para mañana, si alguno pasó su "
    "plazo sin que Ostrel lo mostrara\n"
    "                    o si el fichero no se puede leer (para que Ostrel lo diga), con 1\n"
    "                    si no\n"
    "  --fichero-datos   escribe la ruta del fichero de datos, sin leerlo, y nada más\n"
    "  --importa-ics CALENDARIO.ics\n"
    "                    añade al fichero de datos un aviso por cada evento o tarea con fecha\n"
    "                    del calendario; si alguno no cabe en un aviso, dice cuáles y por qué\n"
    "                    y no añade nada, salvo con --solo-validos, que añade los demás.\n"
    "                    Nunca escribe mientras un Ostrel tiene abierta la lista.\n"
    "  --version         escribe la versión\n"
    "\n"
    "Salvo con --importa-ics, el fichero solo se lee: nunca se abre para escribir.\n";

using ostrel::Utf8;

enum class TSalida { Listado, Ics, SiHayAvisos, FicheroDatos, ImportaIcs };

int Error(std::string_view texto) {
  std::cerr << "ostrel-lista: " << texto << "\n";
  return 1;
}

int UsoIncorrecto(std::string_view motivo) {
  std::cerr << "ostrel-lista: " << motivo << "\n\n" << Uso;
  return 2;
}

// Exactly AAAA-MM-DD: four digits of year, two of month and of day, and a date that exists.
std::optional<ostrel::TFecha> LeeFecha(std::string_view texto) {
  if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') return std::nullopt;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
  auto numero = [&](std::size_t desde, std::size_t largo) {
    unsigned n = 0;
    for (std::size_t i = desde; i < desde + largo; ++i) n = n * 10 + unsigned(texto[i] - '0');
    return n;
  };
  const ostrel::TFecha fecha{std::chrono::year{static_cast<int>(numero(0, 4))},
                             std::chrono::month{numero(5, 2)}, std::chrono::day{numero(8, 2)}};
  if (!fecha.ok() || fecha.year() < std::chrono::year{1}) return std::nullopt;
  return fecha;
}

std::filesystem::path RutaDelEjecutable(const char* argv0) {
  std::filesystem::path propia = ostrel::RutaEjecutable();
  return propia.empty() ? std::filesystem::absolute(argv0) : propia;
}

// Nothing at all at the path: a typo, told as an error. A path that cannot even be looked at
// is not that.
bool NoExiste(const std::filesystem::path& ruta) {
  std::error_code ec;
  return std::filesystem::symlink_status(ruta, ec).type() == std::filesystem::file_type::not_found;
}

// The moment of the export in UTC, as DTSTAMP writes it.
std::string MarcaTiempoUtc() {
  using namespace std::chrono;
  const auto ahora = floor<seconds>(system_clock::now());
  const auto dia = floor<days>(ahora);
  const year_month_day fecha{dia};
  const hh_mm_ss hora{ahora - dia};
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(fecha.year()),
                static_cast<unsigned>(fecha.month()), static_cast<unsigned>(fecha.day()),
                static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                static_cast<int>(hora.seconds().count()));
  return texto;
}

// The calendar's notices added to the list, as the program adds them, and saved as it saves:
// with the list's lock, never over a list another copy holds or changes not yet recovered.
int ImportaIcs(const std::filesystem::path& calendario, const std::filesystem::path& fichero,
               ostrel::TFecha hoy, bool soloValidos) {
  std::ifstream entrada(calendario, std::ios::binary);
  if (!entrada.is_open()) return Error(Utf8(calendario) + ": no se puede abrir");
  std::string texto((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  if (entrada.bad()) return Error(Utf8(calendario) + ": no se puede leer");
  std::vector<ostrel::TElementoIcs> elementos;
  try {
    elementos = ostrel::LeeCalendarioIcs(texto);
  } catch (const std::exception& error) {
    return Error(Utf8(calendario) + ": " + error.what());
  }
  ostrel::TListaAvisos lista([hoy] { return hoy; });
  const ostrel::TApertura apertura = lista.Abre(fichero);
  if (!apertura.Cargada)
    return Error(Utf8(fichero) + ": " + ostrel::TextoCajaError(apertura.Error) +
                 "; no se añade nada");
  if (apertura.OtraCopia)
    return Error(Utf8(fichero) +
                 ": un Ostrel tiene abierta esta lista; no se añade nada (importe desde su menú, "
                 "o ciérrelo y vuelva a probar)");
  if (apertura.OtroPrograma)
    return Error(
        Utf8(fichero) + ": otro programa tiene bloqueado el fichero" +
        (apertura.ProgramaQueBloquea.empty() ? "" : " (" + apertura.ProgramaQueBloquea + ")") +
        "; no se añade nada");
  if (apertura.Recuperable)
    return Error(Utf8(fichero) +
                 ": la lista tiene cambios sin guardar que Ostrel ofrece recuperar al abrirla; "
                 "no se añade nada hasta que se decida sobre ellos");
  const ostrel::TImportacionIcs importacion = ostrel::DecideImportacion(
      elementos, lista.Capacidad() - lista.NumAvisos(), lista.Capacidad());
  for (const ostrel::TRechazoIcs& rechazo : importacion.Rechazos)
    Error(Utf8(calendario) + ": «" + rechazo.Resumen + "»: " + rechazo.Motivo);
  if (!importacion.Rechazos.empty() && !soloValidos)
    return Error(Utf8(calendario) + ": no se añade ningún aviso (--solo-validos añade los " +
                 std::to_string(importacion.Avisos.size()) + " que sí caben)");
  try {
    for (const ostrel::TAviso& aviso : importacion.Avisos) lista.Inserta(aviso);
    if (!importacion.Avisos.empty()) lista.Guarda();
  } catch (const std::exception& error) {
    lista.OlvidaCambios();  // nothing of this run is left to recover
    return Error(Utf8(fichero) + ": " + ostrel::TextoCajaError(error.what()) +
                 "; no se añade nada");
  }
  std::cout << "Añadidos " << importacion.Avisos.size() << " avisos a " << Utf8(fichero) << "\n";
  return importacion.Rechazos.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ostrel::PreparaConsola();
  // Where this user's state of every list is kept: settled once, here.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  std::optional<ostrel::TFecha> hoy;
  std::optional<std::filesystem::path> fichero;
  std::optional<TSalida> salida;
  std::optional<std::filesystem::path> importado;
  bool soloValidos = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--help" || argumento == "-h") {
      std::cout << Uso;
      return 0;
    }
    if (argumento == "--version") {
      std::cout << "ostrel-lista (Ostrel) " << ostrel::VersionOstrel << "\n";
      return 0;
    }
    if (argumento == "--hoy") {
      if (hoy) return UsoIncorrecto("--hoy dado dos veces");
      if (++i >= argc) return UsoIncorrecto("falta la fecha de --hoy");
      hoy = LeeFecha(argv[i]);
      if (!hoy)
        return UsoIncorrecto("--hoy " + std::string(argv[i]) +
                             ": no es una fecha AAAA-MM-DD que exista");
    } else if (argumento == "--ics" || argumento == "--si-hay-avisos" ||
               argumento == "--fichero-datos") {
      if (salida)
        return UsoIncorrecto("--ics, --si-hay-avisos y --fichero-datos no van juntas ni repetidas");
      salida = argumento == "--ics"             ? TSalida::Ics
               : argumento == "--si-hay-avisos" ? TSalida::SiHayAvisos
                                                : TSalida::FicheroDatos;
    } else if (argumento == "--importa-ics") {
      if (salida) return UsoIncorrecto("--importa-ics no va con otra orden ni repetida");
      if (++i >= argc) return UsoIncorrecto("falta el calendario de --importa-ics");
      salida = TSalida::ImportaIcs;
      importado = std::filesystem::path(std::string(argv[i]));
    } else if (argumento == "--solo-validos") {
      soloValidos = true;
    } else if (argumento.starts_with("-") && argumento != "-") {
      return UsoIncorrecto("opción desconocida: " + std::string(argumento));
    } else {
      if (fichero) return UsoIncorrecto("sobra un fichero: " + std::string(argumento));
      fichero = std::filesystem::path(std::string(argumento));
    }
  }
  const TSalida modo = salida.value_or(TSalida::Listado);
  if (soloValidos && modo != TSalida::ImportaIcs)
    return UsoIncorrecto("--solo-validos solo va con --importa-ics");
  const bool propio = !fichero;
  if (propio) {
    // The one Ostrel beside this tool uses: the same rule as the program's own.
    fichero = ostrel::RutaDatos(RutaDelEjecutable(argv[0]).parent_path() / "Ostrel");
    if (modo == TSalida::Listado) std::cerr << ostrel::TextoFicheroEnUso(*fichero) << "\n";
  }
  if (modo == TSalida::FicheroDatos) {
    // For scripts: the path alone, whether or not the file is there yet.
    std::cout << Utf8(*fichero) << "\n";
    return 0;
  }
  const ostrel::TFecha dia = hoy ? *hoy : ostrel::HoyLocal();
  if (modo == TSalida::SiHayAvisos && (propio || !NoExiste(*fichero)))
    // The login check: a file that is there but cannot be read counts as something to tell,
    // so that Ostrel opens and says what is wrong with it.
    return ostrel::HayQueAvisar(*fichero, dia) ? 0 : 1;
  try {
    // The program's own file not saved yet is an empty list, as the program shows it; a file
    // named by the user must exist, so that a typo does not look like an empty list.
    if (!propio || std::filesystem::exists(*fichero)) ostrel::CompruebaFicheroDatos(*fichero);
    // A per-user folder that can never be made is no empty list: said as the program says it.
    if (const std::string obstaculo = ostrel::ObstaculoCarpetaDatos(*fichero); !obstaculo.empty())
      throw ostrel::TError(obstaculo);
    switch (modo) {
      case TSalida::Listado:
        std::cout << ostrel::ListadoAvisos(*fichero, dia);
        return 0;
      case TSalida::ImportaIcs:
        return ImportaIcs(*importado, *fichero, dia, soloValidos);
      case TSalida::SiHayAvisos:
      case TSalida::FicheroDatos:
        break;  // answered above
      case TSalida::Ics: {
        const auto lista = ostrel::AbreLista(*fichero, dia);
        const ostrel::TCalendarioIcs calendario =
            ostrel::CalendarioIcs(lista->Avisos(), MarcaTiempoUtc());
        ostrel::SalidaBinaria();  // the calendar's own CR LF, not doubled
        std::cout << calendario.Texto << std::flush;
        for (const auto fila : calendario.Ilegibles)
          Error(Utf8(*fichero) + ": el aviso " + std::to_string(fila) +
                " tiene una fecha que no existe y no se exporta");
        return calendario.Ilegibles.empty() ? 0 : 1;
      }
    }
  } catch (const std::exception& error) {
    return Error(Utf8(*fichero) + ": " + ostrel::TextoCajaError(error.what()));
  }
  return 0;
}

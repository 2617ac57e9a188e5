// ostrel-lista: prints the rows of a data file as the window would show them on a given day.
// It shares the core with the program and never writes the file.

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "avisos/errores.h"
#include "avisos/fecha.h"
#include "listado.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr std::string_view Uso =
    "Uso: ostrel-lista [--hoy AAAA-MM-DD] FICHERO\n"
    "\n"
    "Muestra los avisos del fichero de datos FICHERO tal como los enseña la ventana en el día\n"
    "dado (por omisión, hoy): una línea por aviso con el número de fila, la fecha, la\n"
    "antelación, la repetición, el texto y el estado (normal, caducado, en-limite o\n"
    "fecha-invalida), separados por tabuladores; al final, la línea del total.\n"
    "El fichero solo se lee: nunca se abre para escribir.\n";

std::optional<ostrel::TFecha> LeeFecha(std::string_view texto) {
  int ano = 0;
  unsigned mes = 0, dia = 0;
  char resto = 0;
  if (texto.size() != 10 ||
      std::sscanf(std::string(texto).c_str(), "%4d-%2u-%2u%c", &ano, &mes, &dia, &resto) != 3)
    return std::nullopt;
  const ostrel::TFecha fecha{std::chrono::year{ano} / std::chrono::month{mes} /
                             std::chrono::day{dia}};
  if (!fecha.ok() || ano < 1) return std::nullopt;
  return fecha;
}

int UsoIncorrecto() {
  std::cerr << Uso;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);  // the rows are UTF-8
#endif
  std::optional<ostrel::TFecha> hoy;
  std::optional<std::string> fichero;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--help" || argumento == "-h") {
      std::cout << Uso;
      return 0;
    }
    if (argumento == "--hoy") {
      if (++i >= argc || hoy) return UsoIncorrecto();
      hoy = LeeFecha(argv[i]);
      if (!hoy) return UsoIncorrecto();
    } else if (argumento.starts_with("-") && argumento != "-") {
      return UsoIncorrecto();
    } else {
      if (fichero) return UsoIncorrecto();
      fichero = std::string(argumento);
    }
  }
  if (!fichero) return UsoIncorrecto();
  try {
    std::cout << ostrel::ListadoAvisos(*fichero, hoy ? *hoy : ostrel::HoyLocal());
    return 0;
  } catch (const std::exception& error) {
    std::cerr << ostrel::TextoCajaError(error.what()) << "\n";
    return 1;
  }
}

// Writes a data file of notices through the core's own record, for the scripts and the Python
// tests that need one on the disk, so that nobody encodes the 262 bytes by hand.
//
//   escribe_avisos [--anade] FICHERO [AVISO...]
//
// Each AVISO (or, with none given, each line of the standard input) is one record:
//   AAAA-MM-DD ANTELACION REPETIR INTERVALO UNIDAD [largo=N] [relleno=N] [TEXTO]
// The numbers are stored as given, unchecked, so that a test can write what the program never
// would (day 0, month 13, unit 9); TEXTO is UTF-8, stored in Windows-1252. largo=N puts N in
// the length byte whatever the text's length; relleno=N fills the bytes after the text and the
// reserved ones with N (0 otherwise). --anade adds the records at the end of the file.
// Exit status 0 when written, 2 for a wrong call.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avisos/aviso.h"
#include "avisos/cp1252.h"

using namespace ostrel;

namespace {

[[noreturn]] void Uso(std::string_view motivo) {
  std::cerr << "escribe_avisos: " << motivo
            << "\nuso: escribe_avisos [--anade] FICHERO [AAAA-MM-DD ANTELACION REPETIR "
               "INTERVALO UNIDAD [largo=N] [relleno=N] [TEXTO]]...\n";
  std::exit(2);
}

// The next word of the line, or nothing at its end; the line keeps what follows the space.
std::optional<std::string_view> Palabra(std::string_view& linea) {
  if (linea.empty()) return std::nullopt;
  const auto espacio = linea.find(' ');
  const std::string_view palabra = linea.substr(0, espacio);
  linea = espacio == std::string_view::npos ? std::string_view{} : linea.substr(espacio + 1);
  return palabra;
}

unsigned Numero(std::string_view texto, unsigned maximo, std::string_view linea) {
  unsigned valor = 0;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (error != std::errc{} || fin != texto.data() + texto.size() || valor > maximo)
    Uso("no es un número hasta " + std::to_string(maximo) + ": \"" + std::string(texto) +
        "\" en \"" + std::string(linea) + "\"");
  return valor;
}

// The value of the word NOMBRE=N that starts the rest of the line, taken off it.
std::uint8_t Opcion(std::string_view& resto, std::string_view linea) {
  const std::string_view palabra = *Palabra(resto);
  return static_cast<std::uint8_t>(Numero(palabra.substr(palabra.find('=') + 1), 255, linea));
}

TAviso Registro(std::string_view linea) {
  std::string_view resto = linea;
  auto campo = [&] {
    const auto palabra = Palabra(resto);
    if (!palabra) Uso("faltan campos en \"" + std::string(linea) + "\"");
    return *palabra;
  };
  std::string_view fecha = campo();
  unsigned partes[3];
  for (unsigned& parte : partes) {
    const auto guion = fecha.find('-');
    parte = Numero(fecha.substr(0, guion), 65535, linea);
    fecha = guion == std::string_view::npos ? std::string_view{} : fecha.substr(guion + 1);
  }
  TAviso aviso{};
  aviso.Ano = static_cast<std::uint16_t>(partes[0]);
  aviso.Mes = static_cast<std::uint16_t>(partes[1]);
  aviso.Dia = static_cast<std::uint16_t>(partes[2]);
  aviso.Antelacion = static_cast<std::uint8_t>(Numero(campo(), 255, linea));
  aviso.Repetir = static_cast<std::uint8_t>(Numero(campo(), 255, linea));
  aviso.Repeticion = static_cast<std::uint8_t>(Numero(campo(), 255, linea));
  aviso.Unidad = static_cast<std::uint8_t>(Numero(campo(), 255, linea));
  std::optional<std::uint8_t> largo;
  std::uint8_t relleno = 0;
  for (;;) {
    if (resto.rfind("largo=", 0) == 0)
      largo = Opcion(resto, linea);
    else if (resto.rfind("relleno=", 0) == 0)
      relleno = Opcion(resto, linea);
    else
      break;
  }
  std::memset(aviso.Texto, relleno, sizeof aviso.Texto);
  std::memset(aviso.Reserva, relleno, sizeof aviso.Reserva);
  const auto cp1252 = Utf8ACp1252(resto);
  if (!cp1252) Uso("texto fuera de Windows-1252: \"" + std::string(resto) + "\"");
  PonTextoAviso(aviso, *cp1252);
  if (largo) aviso.Texto[0] = *largo;
  return aviso;
}

}  // namespace

int main(int argc, char** argv) {
  int primero = 1;
  const bool anade = argc > 1 && std::string_view(argv[1]) == "--anade";
  if (anade) ++primero;
  if (argc <= primero) Uso("falta el fichero");
  const char* ruta = argv[primero++];
  std::vector<TAviso> avisos;
  if (argc > primero) {
    for (int i = primero; i < argc; ++i) avisos.push_back(Registro(argv[i]));
  } else {
    for (std::string linea; std::getline(std::cin, linea);) {
      if (!linea.empty() && linea.back() == '\r') linea.pop_back();
      avisos.push_back(Registro(linea));
    }
  }
  std::ofstream fichero(ruta, std::ios::binary | (anade ? std::ios::app : std::ios::trunc));
  for (TAviso& aviso : avisos) {
    IntercambiaOrdenSiHaceFalta(aviso);
    fichero.write(reinterpret_cast<const char*>(&aviso), sizeof aviso);
  }
  fichero.close();
  if (!fichero) {
    std::cerr << "escribe_avisos: no se pudo escribir " << ruta << '\n';
    return 1;
  }
  return 0;
}

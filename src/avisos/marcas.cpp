/*
 * Turns the marks on alerts into text and back, and keeps that text in a state file. Reading runs
 * from LeeMarcas through LeeMarcasTexto to LeeLinea, and a failure there just yields fewer marks
 * or none. Writing runs from ApuntaMarcas through TextoMarcas, and a failure comes back as a
 * message for the user. A stored mark has effect only where MarcaVigente matches it with a hash
 * from HuellaOcurrencia, so a stale one does nothing.
 */
#include "marcas.h"

#include <cstdio>
#include <cstring>

#include "fichero_datos.h"
#include "fichero_estado.h"
#include "ficheros_lista.h"
#include "ruta_datos.h"
#include "ruta_utf8.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Cabecera = "ostrel-marcas 1\n";

// Empty text gives 0. The sum stays in range because Fecha passes at most four digits.
std::optional<unsigned> Numero(std::string_view texto) {
  unsigned valor = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') return {};
    valor = valor * 10 + static_cast<unsigned>(c - '0');
  }
  return valor;
}

// "AAAA-MM-DD", a real date of years 1..9999.
std::optional<TFecha> Fecha(std::string_view texto) {
  if (texto.size() != 10 || texto[4] != '-' || texto[7] != '-') return {};
  const auto ano = Numero(texto.substr(0, 4));
  const auto mes = Numero(texto.substr(5, 2));
  const auto dia = Numero(texto.substr(8, 2));
  if (!ano || !mes || !dia || *ano < 1) return {};
  const TFecha fecha{std::chrono::year{static_cast<int>(*ano)}, std::chrono::month{*mes},
                     std::chrono::day{*dia}};
  // The digits alone prove little: 2023-02-30 gets this far and is refused here.
  if (!fecha.ok()) return {};
  return fecha;
}

// Exactly 16 digits fill the 64 bits, so the shift drops none. Capitals are refused, as
// TextoMarcas writes lower case.
std::optional<std::uint64_t> Hex(std::string_view texto) {
  if (texto.size() != 16) return {};
  std::uint64_t valor = 0;
  for (const char c : texto) {
    unsigned cifra = 0;
    if (c >= '0' && c <= '9')
      cifra = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      cifra = static_cast<unsigned>(c - 'a' + 10);
    else
      return {};
    valor = valor << 4 | cifra;
  }
  return valor;
}

std::optional<TMarcaAviso> LeeLinea(std::string_view linea) {
  TMarcaAviso marca;
  std::string_view resto;
  if (linea.starts_with("hecho ")) {
    marca.Clase = TClaseMarca::Hecho;
    resto = linea.substr(6);
  } else if (linea.starts_with("manana ")) {
    marca.Clase = TClaseMarca::Manana;
    resto = linea.substr(7);
  } else {
    return {};
  }
  // 16 hex digits, a blank, a date, a blank, a date.
  if (resto.size() != 16 + 1 + 10 + 1 + 10 || resto[16] != ' ' || resto[27] != ' ') return {};
  // The hash takes positions 0 to 15 and the dates start at 17 and 28, 38 characters in all. The
  // length check above makes these slices valid.
  const auto huella = Hex(resto.substr(0, 16));
  const auto ocurrencia = Fecha(resto.substr(17, 10));
  const auto dia = Fecha(resto.substr(28, 10));
  if (!huella || !ocurrencia || !dia) return {};
  marca.Huella = *huella;
  marca.Ocurrencia = *ocurrencia;
  marca.Dia = *dia;
  return marca;
}

void EscribeFecha(std::string& texto, TFecha fecha) {
  char parte[16];
  std::snprintf(parte, sizeof parte, "%04d-%02u-%02u", static_cast<int>(fecha.year()),
                static_cast<unsigned>(fecha.month()), static_cast<unsigned>(fecha.day()));
  texto += parte;
}

std::string TextoSinMarcas(const fs::path& ruta, const std::string& porque) {
  return "Ostrel no puede apuntar en \"" + Utf8(ruta) +
         "\" los avisos que marcó como hechos o para mañana: " + porque +
         ". Esos avisos volverán a avisar al abrir Ostrel de nuevo";
}

}  // namespace

// Works on a copy, so the caller's notice keeps its own date. The other fields go into the hash
// unchanged, which is why editing one of them ends a mark.
std::uint64_t HuellaOcurrencia(const TAviso& aviso, TFecha ocurrencia) {
  TAviso enFichero = aviso;
  enFichero.Dia = static_cast<std::uint16_t>(static_cast<unsigned>(ocurrencia.day()));
  enFichero.Mes = static_cast<std::uint16_t>(static_cast<unsigned>(ocurrencia.month()));
  enFichero.Ano = static_cast<std::uint16_t>(static_cast<int>(ocurrencia.year()));
  // Must follow the three assignments: they store the date in the machine's order, and the swap
  // then puts the whole record in file order, so that the hash is the same on every machine.
  IntercambiaOrdenSiHaceFalta(enFichero);
  return SumaBytes(&enFichero, sizeof enFichero);
}

bool MarcaVigente(const TMarcaAviso& marca, std::uint64_t huella, TFecha ocurrencia, TFecha hoy) {
  if (marca.Huella != huella || marca.Ocurrencia != ocurrencia) return false;
  return marca.Clase == TClaseMarca::Hecho || marca.Dia == hoy;
}

std::vector<TMarcaAviso> LeeMarcasTexto(std::string_view bytes) {
  std::vector<TMarcaAviso> marcas;
  if (bytes.size() > MaxBytesMarcas || !bytes.starts_with(Cabecera)) return marcas;
  bytes.remove_prefix(Cabecera.size());
  std::size_t lineas = 0;
  while (!bytes.empty()) {
    const std::size_t fin = bytes.find('\n');
    // A last line cut short (a write that never finished elsewhere) is no mark.
    if (fin == std::string_view::npos) break;
    // Unreadable lines count too, and going over the limit also throws away the marks already
    // gathered.
    if (++lineas > MaxMarcas) return {};
    if (const auto marca = LeeLinea(bytes.substr(0, fin))) marcas.push_back(*marca);
    bytes.remove_prefix(fin + 1);
  }
  return marcas;
}

std::string TextoMarcas(const std::vector<TMarcaAviso>& marcas) {
  std::string texto(Cabecera);
  std::size_t escritas = 0;
  for (const TMarcaAviso& marca : marcas) {
    // One line more and LeeMarcasTexto would refuse the whole file, so the marks past the limit
    // are dropped instead. The byte limit holds as well: the longest line, a "manana", takes 7 +
    // 38 + 1 = 46 bytes of the 48 allowed.
    if (++escritas > MaxMarcas) break;
    texto += marca.Clase == TClaseMarca::Hecho ? "hecho " : "manana ";
    char huella[20];
    // Sixteen digits, the blank and the terminator take 18 of the 20 bytes.
    std::snprintf(huella, sizeof huella, "%016llx ", static_cast<unsigned long long>(marca.Huella));
    texto += huella;
    EscribeFecha(texto, marca.Ocurrencia);
    texto += ' ';
    EscribeFecha(texto, marca.Dia);
    texto += '\n';
  }
  return texto;
}

std::vector<TMarcaAviso> LeeMarcas(const fs::path& datos) {
  const fs::path ruta = FicherosDe(datos).Marcas();
  if (ruta.empty()) return {};
  const TLecturaEstado lectura = LeeEstado(ruta, MaxBytesMarcas);
  if (lectura.Clase != TLecturaEstado::Leido) return {};
  return LeeMarcasTexto(lectura.Bytes);
}

// The text is a complete file with its own first line, so the caller passes every mark to be kept,
// not just the new one.
std::string ApuntaMarcas(const fs::path& datos, const std::vector<TMarcaAviso>& marcas) {
  const TFicherosLista ficheros = FicherosDe(datos);
  const fs::path ruta = ficheros.Marcas();
  // With no path for the marks, the message names the data file's folder instead.
  if (ruta.empty()) return TextoSinMarcas(datos.parent_path(), PorQueSinCarpetaUsuario());
  // CreaCarpetaPrivada gives a true value when it fails. It is called only when the marks go in
  // the user's folder.
  if (ficheros.EnCarpetaUsuario() && CreaCarpetaPrivada(ruta.parent_path()))
    return TextoSinMarcas(ruta, PorQueSinCarpetaUsuario());
  const TEscrituraEstado escritura = EscribeEstado(ruta, TextoMarcas(marcas));
  if (escritura.Clase == TEscrituraEstado::Hecho) return {};
  return TextoSinMarcas(ruta, PorQueNoSeEscribe(escritura));
}

}  // namespace ostrel

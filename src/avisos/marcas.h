#pragma once
// What the user marked on an alert: "Hecho" (done for this occurrence) or "Mañana" (not again
// today). A mark belongs to one occurrence of one notice, named by the hash of the notice's 262
// bytes as they stand on that occurrence (the date rolled to it) and the occurrence's date:
// editing the notice or its next occurrence coming ends it, and the data file never changes.
// Kept per user and per data file where TFicherosLista names it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aviso.h"
#include "fecha.h"

namespace ostrel {

enum class TClaseMarca : std::uint8_t {
  Hecho,  // until the notice's next occurrence, or for good
  Manana  // until the day after the one it was marked on
};

struct TMarcaAviso {
  TClaseMarca Clase = TClaseMarca::Hecho;
  std::uint64_t Huella = 0;  // HuellaOcurrencia
  TFecha Ocurrencia{};       // the occurrence marked
  TFecha Dia{};              // the day the user marked it
  bool operator==(const TMarcaAviso&) const = default;
};

// More than the list can hold twice over: each notice holds one mark at most, and a missed
// line one more.
inline constexpr std::size_t MaxMarcas = std::size_t{2} * MaxAvisos;

// The hash of the notice's bytes as the data file would hold them with its date at `ocurrencia`.
std::uint64_t HuellaOcurrencia(const TAviso& aviso, TFecha ocurrencia);

// Whether the mark still holds for that occurrence of the notice on `hoy`: a "Mañana" only on
// the day it was marked (a clock turned back does not stretch it).
bool MarcaVigente(const TMarcaAviso& marca, std::uint64_t huella, TFecha ocurrencia, TFecha hoy);

// The file: "ostrel-marcas 1\n", then one line per mark,
// "hecho|manana <16 hex digits> AAAA-MM-DD AAAA-MM-DD\n" (occurrence, then the day marked).
// What does not read as that is left out, line by line; a file of more than MaxMarcas lines is
// not read at all. Nothing is lost by dropping a mark but quiet: the notice alerts again.
std::vector<TMarcaAviso> LeeMarcasTexto(std::string_view bytes);
std::string TextoMarcas(const std::vector<TMarcaAviso>& marcas);
inline constexpr std::size_t MaxBytesMarcas = 16 + MaxMarcas * 48;

// The marks this user keeps for the data file at datos: none when there is no such file of
// this user, or it is a link, a FIFO or too long.
std::vector<TMarcaAviso> LeeMarcas(const std::filesystem::path& datos);
// Keeps them, whole or not at all. Empty when kept; otherwise, for the user, why not.
std::string ApuntaMarcas(const std::filesystem::path& datos,
                         const std::vector<TMarcaAviso>& marcas);

}  // namespace ostrel

#pragma once
// One notice: 262 bytes, the same in memory and in the data file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

inline constexpr std::uint16_t MaxAvisos = 150;
inline constexpr std::size_t LongitudMaximaTexto = 100;

struct TAviso {
  std::uint16_t Dia;                            // 1..31; 0 marks an empty slot
  std::uint16_t Mes;                            // 1..12
  std::uint16_t Ano;                            // full year
  std::uint8_t Antelacion;                      // days of advance warning
  std::uint8_t Repetir;                         // non-zero: repeats
  std::uint8_t Repeticion;                      // interval in units
  std::uint8_t Unidad;                          // 0 days, 1 weeks, 2 months, 3 years
  std::uint8_t Texto[1 + LongitudMaximaTexto];  // length byte, then Windows-1252 bytes
  std::uint8_t Reserva[151];
};

inline constexpr std::size_t TamanoAviso = 262;
static_assert(sizeof(TAviso) == TamanoAviso);
static_assert(offsetof(TAviso, Mes) == 2 && offsetof(TAviso, Ano) == 4);
static_assert(offsetof(TAviso, Antelacion) == 6 && offsetof(TAviso, Repetir) == 7);
static_assert(offsetof(TAviso, Repeticion) == 8 && offsetof(TAviso, Unidad) == 9);
static_assert(offsetof(TAviso, Texto) == 10 && offsetof(TAviso, Reserva) == 111);

// The file is little-endian; on a big-endian host the 16-bit fields are swapped on the way.
inline void IntercambiaOrdenSiHaceFalta(TAviso& aviso) {
  if constexpr (std::endian::native == std::endian::big) {
    auto gira = [](std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); };
    aviso.Dia = gira(aviso.Dia);
    aviso.Mes = gira(aviso.Mes);
    aviso.Ano = gira(aviso.Ano);
  }
}

// The text's Windows-1252 bytes; a length byte above 100 reads as 100.
std::string_view TextoAviso(const TAviso& aviso);

// Sets the text from Windows-1252 bytes, cut to 100; the bytes after it are left alone.
void PonTextoAviso(TAviso& aviso, std::string_view cp1252);

}  // namespace ostrel

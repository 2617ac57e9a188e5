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

// No list is larger: a whole record more than the store holds. A larger file is never a list
// of ours, and is never read whole.
inline constexpr std::size_t LimiteFichero = (MaxAvisos + 1) * TamanoAviso;

// A 64-bit hash of the bytes (FNV-1a): enough to tell a changed file, not a secret. `suma`
// carries on from an earlier part; 0 starts afresh.
inline std::uint64_t SumaBytes(const void* bytes, std::size_t tamano, std::uint64_t suma = 0) {
  if (suma == 0) suma = 14695981039346656037ull;
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < tamano; ++i) {
    suma ^= p[i];
    suma *= 1099511628211ull;
  }
  return suma;
}

// The text's Windows-1252 bytes; a length byte above 100 reads as 100.
std::string_view TextoAviso(const TAviso& aviso);

// Sets the text from Windows-1252 bytes, cut to 100; the bytes after it are left alone.
void PonTextoAviso(TAviso& aviso, std::string_view cp1252);

}  // namespace ostrel

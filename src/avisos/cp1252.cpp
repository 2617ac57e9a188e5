/*
 * Converts text one character at a time through a code point: CaracterDeByte and AnadeUtf8 lead to
 * UTF-8, LeeUtf8 and ByteDeCaracter lead back. Both directions share the Tramo80 table, so a byte
 * turned into UTF-8 returns as the same byte. The way back gives up on the whole text at the first
 * sequence or character it cannot convert.
 */
#include "cp1252.h"

#include <array>

namespace ostrel {
namespace {

// 0x80..0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D stay as their C1 controls.
constexpr std::array<char32_t, 32> Tramo80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CaracterDeByte(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) ? Tramo80[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> ByteDeCaracter(char32_t c) {
  // Outside 0x80..0x9F the byte and the code point are equal. A code point inside that range goes
  // to the table search: U+0081 is found there, but U+0080 is not and has no byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < Tramo80.size(); ++i)
    if (Tramo80[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void AnadeUtf8(std::string& destino, char32_t c) {
  if (c < 0x80) {
    destino += static_cast<char>(c);
  } else if (c < 0x800) {
    destino += static_cast<char>(0xC0 | (c >> 6));
    destino += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough for whatever CaracterDeByte returns, as the table stays below
    // 0x10000: 0x20AC becomes E2 82 AC. A higher code point would need a fourth branch.
    destino += static_cast<char>(0xE0 | (c >> 12));
    destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    destino += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at pos; nullopt for a malformed one.
std::optional<char32_t> LeeUtf8(std::string_view s, std::size_t& pos) {
  // Needs pos < s.size(). Only success moves pos, past the whole sequence.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t resto;
  char32_t c;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    resto = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    resto = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    resto = 3;
    c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last continuation byte sits at pos + resto, so that index must lie within the text; a
  // sequence cut off at the end is refused.
  if (pos + resto >= s.size()) return std::nullopt;
  for (std::size_t i = 1; i <= resto; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest code point for each number of continuation bytes, which refuses overlong forms:
  // C0 80 decodes to 0, below the 0x80 that two bytes require. Surrogates and values above
  // 0x10FFFF are refused as well.
  constexpr char32_t minimos[] = {0, 0x80, 0x800, 0x10000};
  if (c < minimos[resto] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += resto + 1;
  return c;
}

}  // namespace

std::string Cp1252AUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() * 2);
  for (char b : bytes) AnadeUtf8(utf8, CaracterDeByte(static_cast<unsigned char>(b)));
  return utf8;
}

std::optional<std::string> Utf8ACp1252(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  // LeeUtf8 advances pos, by at least one byte for each character read. An empty text gives an
  // empty string, not nullopt.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto c = LeeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    const auto byte = ByteDeCaracter(*c);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

bool CabeEnCp1252(char32_t caracter) { return ByteDeCaracter(caracter).has_value(); }

}  // namespace ostrel

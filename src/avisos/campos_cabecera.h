#pragma once
// The headers of the files the program keeps beside a list (the safety copy, the recovery): each
// field 64 bits, least significant byte first, whatever the machine; the hashes those headers
// carry over their parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "aviso.h"

namespace ostrel {

inline void PonCampo(std::string& bytes, std::uint64_t valor) {
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((valor >> (8 * i)) & 0xFF);
}

// The field at `desde`; the caller has checked that its 8 bytes are there.
inline std::uint64_t TomaCampo(const std::string& bytes, std::size_t desde) {
  std::uint64_t valor = 0;
  for (int i = 7; i >= 0; --i)
    valor = valor << 8 | static_cast<unsigned char>(bytes[desde + static_cast<std::size_t>(i)]);
  return valor;
}

inline std::uint64_t SumaDe(std::string_view bytes) {
  return SumaBytes(bytes.data(), bytes.size());
}

}  // namespace ostrel

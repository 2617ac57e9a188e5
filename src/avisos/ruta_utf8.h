#pragma once
// A path as UTF-8 text, whatever characters it holds: as the program's messages, its companion
// files and its keys write a path. (path::string() is the system's narrow encoding, which on
// Windows is a code page, not UTF-8.)

#include <filesystem>
#include <string>

namespace ostrel {

inline std::string Utf8(const std::filesystem::path& ruta) {
  const std::u8string texto = ruta.u8string();
  return {texto.begin(), texto.end()};
}

// With "/" between its parts on every system.
inline std::string Utf8Generica(const std::filesystem::path& ruta) {
  const std::u8string texto = ruta.generic_u8string();
  return {texto.begin(), texto.end()};
}

}  // namespace ostrel

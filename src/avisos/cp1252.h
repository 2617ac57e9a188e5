#pragma once
// Windows-1252, the code page of the notice texts, to and from UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// Every byte maps to one character (the five unassigned ones to their C1 controls),
// so any text read from a file comes back unchanged.
std::string Cp1252AUtf8(std::string_view bytes);

// nullopt when the text is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ACp1252(std::string_view utf8);

bool CabeEnCp1252(char32_t caracter);

}  // namespace ostrel

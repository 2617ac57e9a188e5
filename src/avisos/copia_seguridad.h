#pragma once
// The safety copy of an in-place save: the new list, and the old bytes it is written over,
// under a header that proves it whole. It counts only when every length and hash agrees, and it
// is applied only over a file that holds nothing but what the save found or what it wrote.

#include <cstddef>
#include <optional>
#include <string>

namespace ostrel {

struct TCopiaSeguridad {
  std::string Nuevo;  // what the save writes
  std::string Viejo;  // what the file held when it began
};

// The copy's bytes: the header (a mark, each part's length and hash, the header's own hash),
// then the new bytes, then the old ones.
std::string EmpaquetaCopia(const TCopiaSeguridad& copia);

// The copy held in bytes, or nothing when it is not complete and proven.
std::optional<TCopiaSeguridad> DesempaquetaCopia(const std::string& bytes);

// The most a copy can hold: two lists and the header.
std::size_t MaximoCopia();

// Whether the file holds what the interrupted save could have left: at every byte, either what
// the file held before or what the save wrote, and no byte beyond both.
bool EsEstadoDeLaCopia(const std::string& fichero, const TCopiaSeguridad& copia);

}  // namespace ostrel

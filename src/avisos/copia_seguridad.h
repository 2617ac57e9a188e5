#pragma once
// The safety copy of an in-place save: the new list, the old bytes it is written over and the
// file it was made for, under a header that proves it whole. It counts only when every length
// and hash agrees, and it is applied only over that very file while it holds nothing but what
// the save found or what it wrote.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel {

// Which file a save was rewriting: device and inode, or the volume and the file's index.
struct TIdentidadFichero {
  std::uint64_t Volumen = 0;
  std::uint64_t Numero = 0;
  bool operator==(const TIdentidadFichero&) const = default;
};

struct TCopiaSeguridad {
  std::string Nuevo;  // what the save writes
  std::string Viejo;  // what the file held when it began
  TIdentidadFichero Fichero;
};

// The copy's bytes: the header (a mark, each part's length and hash, the file's identity, the
// header's own hash), then the new bytes, then the old ones.
std::string EmpaquetaCopia(const TCopiaSeguridad& copia);

// The copy held in bytes, or nothing when it is not complete and proven, or its new list is no
// list this program could have written (a part record, more than the store holds).
std::optional<TCopiaSeguridad> DesempaquetaCopia(const std::string& bytes);

// What a copy in an earlier version's form holds as the list its save was writing, when it is
// proven (the checksummed copy without the file's identity) or is a list of whole records (the
// copy before it). Such a copy never says which file it was made for, so it is never applied.
std::optional<std::string> ListaDeCopiaAnterior(const std::string& bytes);

// The most a copy can hold: two lists and the header.
std::size_t MaximoCopia();

// Whether the file holds what the interrupted save could have left: at every byte, either what
// the file held before or what the save wrote, and no byte beyond both.
bool EsEstadoDeLaCopia(const std::string& fichero, const TCopiaSeguridad& copia);

}  // namespace ostrel

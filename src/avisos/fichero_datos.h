#pragma once
// The only code that touches the operating system's files. One implementation per platform.

#include <cstddef>
#include <filesystem>
#include <functional>

#include "aviso.h"

namespace ostrel {

inline constexpr std::size_t SinFichero = static_cast<std::size_t>(-1);

enum class TModoLectura {
  Escritura,   // opened for reading and writing, as the program does: a read-only file is refused
  SoloLectura  // for tools that only look
};

// Reads the whole records of the file at ruta into destino, one record at a time. Returns
// SinFichero when there is no file (a directory counts as none). More than `maximo` records
// throws TErrorFicheroBloqueado before anything is read; other failures TErrorEntradaSalida.
std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo);

// Replaces the file at ruta with the n records, all or nothing: the records go to a new file
// beside it, flushed to disk, which then takes the old one's place (and permissions) in one
// step. A file that may not be written is refused with code 5 first.
void EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen, std::size_t n);

// Test seam: called before each step of a save; a non-zero result fails that step with that
// operating-system error code.
enum class TPasoGuardado { Crear, Escribir, Volcar, Reemplazar };
using TGanchoGuardado = std::function<int(TPasoGuardado)>;
void FijaGanchoGuardado(TGanchoGuardado gancho);

}  // namespace ostrel

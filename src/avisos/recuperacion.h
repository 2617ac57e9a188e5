#pragma once
// The changes the user accepted and did not save yet, kept on disk at each change so that no
// way of ending the program loses them: a signal, the display going away, a crash, a power
// cut. Per user and per data file, beside the last judged day; the data file never holds it.
// It is made over one state of the data file and is offered only over that file: whether the
// file still is that state, the save's own check of a changed file decides.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "aviso.h"
#include "fichero_datos.h"

namespace ostrel {

struct TRecuperacion {
  std::string Fichero;         // which data file: its full path, as the user's folder names it
  THuella Base;                // what that file held when the changes began (no time kept)
  std::vector<TAviso> Avisos;  // the list as the user left it
};

// The recovery's bytes: a mark, each part's length and hash, the header's own hash, then the
// data file's path and the records as the data file would hold them.
std::string EmpaquetaRecuperacion(const TRecuperacion& recuperacion);
// The recovery held in bytes, or nothing when it is not whole and proven.
std::optional<TRecuperacion> DesempaquetaRecuperacion(const std::string& bytes);
// The most a recovery file can hold.
std::size_t MaximoRecuperacion();

// The name by which a recovery says which data file it is for.
std::string IdentidadFichero(const std::filesystem::path& datos);

// Keeps the changes over the data file at datos: a new file of this user only, flushed, then
// put in place of the old one and the folder flushed. False when that could not be done.
bool ApuntaRecuperacion(const std::filesystem::path& datos, const TRecuperacion& recuperacion);
// The changes kept for the data file at datos; nothing when there are none, or what is there
// is not a whole recovery made for that file by this user (a link, anything but a file).
// A temporary a killed run left is removed first.
std::optional<TRecuperacion> LeeRecuperacion(const std::filesystem::path& datos);
// The changes were saved or thrown away: their recovery goes, for good.
void BorraRecuperacion(const std::filesystem::path& datos);

}  // namespace ostrel

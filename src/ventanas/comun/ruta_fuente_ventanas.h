#pragma once
// Where the file of the windows' font lies. Plain C++, so it can be asked before Qt starts.

#include <filesystem>
#include <vector>

namespace ostrel {

// The font file's name: Wine's free "MS Sans Serif", whose metrics the layouts were made for.
inline constexpr const char* NombreFicheroFuenteVentanas = "ms_sans_serif.ttf";

// Where it is looked for, in order: beside the program, in the program's own share folder
// (<prefix>/share/ostrel/ for <prefix>/bin/Ostrel), in Wine's font folders. Empty on
// Windows, which has the face itself.
std::vector<std::filesystem::path> CandidatasFuenteVentanas(const std::filesystem::path& programa);

// The first candidate that is a regular file (links followed), or an empty path when none is:
// then the system's fonts stand in.
std::filesystem::path RutaFuenteVentanas(const std::filesystem::path& programa);

}  // namespace ostrel

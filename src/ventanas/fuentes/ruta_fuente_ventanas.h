#pragma once
// Where the files of the windows' faces lie. Plain C++, so it can be asked before Qt starts.

#include <array>
#include <filesystem>
#include <vector>

namespace ostrel {

// Wine's free "MS Sans Serif", whose metrics the layouts were made for: a bitmap face, drawn
// at scale 1 only, where its strike is what it was drawn for.
inline constexpr const char* NombreFicheroFuenteVentanas = "ms_sans_serif.ttf";
// Wine's free vector "Tahoma", its successor among dialog faces: at every other scale, where a
// bitmap face would keep its one-pixel glyphs. Its bold is made from it: Wine's tahomabd.ttf
// has the regular's thin strokes on wider advances, so a due row in it would look letter-spaced
// rather than bold.
inline constexpr const char* NombreFicheroFuenteEscalada = "tahoma.ttf";
inline constexpr std::array<const char*, 2> NombresFicherosFuentesVentanas = {
    NombreFicheroFuenteVentanas, NombreFicheroFuenteEscalada};

// Where the file `nombre` is looked for, in order: beside the program, and on Linux then in the
// program's own share folder (<prefix>/share/ostrel/ for <prefix>/bin/Ostrel) and in Wine's
// font folders. Windows has no Wine folder: the deploy folder carries the files.
std::vector<std::filesystem::path> CandidatasFuenteVentanas(
    const std::filesystem::path& programa, const char* nombre = NombreFicheroFuenteVentanas);

// The first candidate that is a regular file (links followed), or an empty path when none is.
std::filesystem::path RutaFuenteVentanas(const std::filesystem::path& programa,
                                         const char* nombre = NombreFicheroFuenteVentanas);

// Every one of the windows' faces that is found, in NombresFicherosFuentesVentanas' order; the
// missing ones left out (then the system's fonts stand in for them).
std::vector<std::filesystem::path> RutasFuentesVentanas(const std::filesystem::path& programa);

}  // namespace ostrel

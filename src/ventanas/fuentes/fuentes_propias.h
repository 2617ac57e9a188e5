#pragma once
// The fonts the program sets up for itself before Qt starts. Reading the system's whole font
// configuration (dozens of files, over a hundred faces the windows never use) is most of what
// a first frame costs beyond a bare window; where the windows' own faces are at hand, fontconfig
// is given a configuration of ours that knows only those faces and one fallback family.
// Plain C++ and fontconfig, so it runs before QApplication exists.

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel {

// The fallback family: it covers every Windows-1252 character, in regular and bold.
inline constexpr const char* FamiliaRespaldo = "DejaVu Sans";

struct TFicherosFuentes {
  std::vector<std::filesystem::path> Ventanas;  // the windows' faces (RutasFuentesVentanas)
  std::filesystem::path Respaldo;               // the fallback family, regular
  std::filesystem::path RespaldoNegrita;        // and bold; empty when it is missing
};

// The fallback family's files where the system keeps them; Respaldo empty when missing.
TFicherosFuentes BuscaRespaldo(std::vector<std::filesystem::path> ventanas);

// The configuration's text: those files and nothing else, fontconfig's cache in `cache`.
std::string TextoConfiguracionFuentes(const TFicherosFuentes& ficheros,
                                      const std::filesystem::path& cache);

// Writes <carpeta>/fonts.conf for those files, with fontconfig's cache in <carpeta>/cache,
// unless it already says exactly that; returns its path, empty when it cannot be written.
std::filesystem::path EscribeConfiguracionFuentes(const TFicherosFuentes& ficheros,
                                                  const std::filesystem::path& carpeta);

// The user's cache folder for this program: $XDG_CACHE_HOME/ostrel, or ~/.cache/ostrel;
// empty when neither is known.
std::filesystem::path CarpetaCachePropia();

// Before QApplication: when the windows' face files `ventanas` and the fallback family are
// found and the user has not named a configuration file himself (FONTCONFIG_FILE), makes ours
// (<cache>/ostrel/fontconfig/fonts.conf, fontconfig's cache beside it) this process's current
// fontconfig configuration and returns its path. Otherwise returns an empty path, and Qt reads
// the user's configuration as always. Nothing is put in the environment. On Windows, where
// those files are found, Qt is asked for its FreeType font engine (QT_QPA_PLATFORM, unless the
// user set it), which draws them as on Linux; nothing else.
std::filesystem::path UsaFuentesPropias(const std::vector<std::filesystem::path>& ventanas);
// The same with the windows' faces looked for from the program's path (RutasFuentesVentanas).
std::filesystem::path PreparaFuentesPropias(const std::filesystem::path& programa);
// The same for the running executable.
std::filesystem::path PreparaFuentesPropias();

// The windows' face files that our configuration holds; empty while the user's is in use.
const std::vector<std::filesystem::path>& FuentesVentanasPropias();

}  // namespace ostrel

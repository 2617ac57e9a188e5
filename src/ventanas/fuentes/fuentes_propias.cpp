/*
 * Finds the fallback font, composes a fontconfig configuration limited to the given faces and that
 * fallback, and keeps it on disk. BuscaRespaldo fills the TFicherosFuentes that
 * TextoConfiguracionFuentes turns into XML; EscribeConfiguracionFuentes compares this text with
 * the stored file and replaces the file only when they differ. A fallback that is not found or a
 * failed write comes back as an empty path, which the caller must test. The PreparaFuentesPropias
 * overloads only gather paths for UsaFuentesPropias, which each system defines.
 */
#include "fuentes_propias.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "avisos/ruta_ejecutable.h"
#include "fuentes_propias_sistema.h"
#include "ruta_fuente_ventanas.h"

namespace ostrel {

namespace {

// The error code overload makes a missing or unreachable path count as no file instead of
// throwing.
bool EsFichero(const std::filesystem::path& ruta) {
  std::error_code error;
  return std::filesystem::is_regular_file(ruta, error);
}

// Escapes text that goes between tags, so quotes can stay as they are; a folder "R&D" becomes
// "R&amp;D".
std::string Xml(const std::string& texto) {
  std::string escrito;
  for (const char c : texto) {
    switch (c) {
      case '&':
        escrito += "&amp;";
        break;
      case '<':
        escrito += "&lt;";
        break;
      case '>':
        escrito += "&gt;";
        break;
      default:
        escrito += c;
    }
  }
  return escrito;
}

// Whether the file holds exactly `texto`. Read with the C library: the first iostream of the
// process would set up its locale machinery, a good part of this whole set-up's time.
bool DiceYa(const std::filesystem::path& ruta, const std::string& texto) {
  std::FILE* fichero = std::fopen(ruta.string().c_str(), "rb");
  if (!fichero) return false;
  // One byte more than expected, so that a longer file fails the length test: for a text of 10
  // bytes, a file of 12 gives 11.
  std::string leido(texto.size() + 1, '\0');
  const std::size_t leidos = std::fread(leido.data(), 1, leido.size(), fichero);
  std::fclose(fichero);
  return leidos == texto.size() && leido.compare(0, leidos, texto) == 0;
}

}  // namespace

TFicherosFuentes BuscaRespaldo(std::vector<std::filesystem::path> ventanas) {
  TFicherosFuentes ficheros{std::move(ventanas), {}, {}};
  // Debian and Ubuntu, Fedora, Arch, and the rest.
  for (const char* carpeta :
       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts",
        "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"}) {
    const std::filesystem::path regular = std::filesystem::path(carpeta) / "DejaVuSans.ttf";
    if (!EsFichero(regular)) continue;
    ficheros.Respaldo = regular;
    const std::filesystem::path negrita = std::filesystem::path(carpeta) / "DejaVuSans-Bold.ttf";
    // Bold is taken only from the folder that gave the regular face, and its absence does not send
    // the search on to the next folder.
    if (EsFichero(negrita)) ficheros.RespaldoNegrita = negrita;
    break;
  }
  return ficheros;
}

std::string TextoConfiguracionFuentes(const TFicherosFuentes& ficheros,
                                      const std::filesystem::path& cache) {
  std::vector<std::filesystem::path> fuentes = ficheros.Ventanas;
  // Respaldo must not be empty here; UsaFuentesPropias gives up before this point when it is.
  fuentes.push_back(ficheros.Respaldo);
  if (!ficheros.RespaldoNegrita.empty()) fuentes.push_back(ficheros.RespaldoNegrita);
  std::vector<std::string> carpetas;
  for (const auto& fuente : fuentes) {
    const std::string carpeta = fuente.parent_path().string();
    // Faces sharing a folder give one entry, in order of first appearance. That fixed order
    // matters: the same files must give the same text for DiceYa to recognise it.
    if (std::find(carpetas.begin(), carpetas.end(), carpeta) == carpetas.end())
      carpetas.push_back(carpeta);
  }
  std::string texto =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<!-- Ostrel's own: only the fonts its windows draw with. Rewritten when they move. -->\n"
      "<fontconfig>\n";
  for (const auto& carpeta : carpetas) texto += "  <dir>" + Xml(carpeta) + "</dir>\n";
  texto += "  <cachedir>" + Xml(cache.string()) + "</cachedir>\n";
  // Of those folders, only these files.
  texto += "  <selectfont>\n    <acceptfont>\n";
  for (const auto& fuente : fuentes) texto += "      <glob>" + Xml(fuente.string()) + "</glob>\n";
  // In fontconfig an accepted font stays even if a reject pattern matches it too, so rejecting
  // everything leaves just the files listed above.
  texto += "    </acceptfont>\n    <rejectfont><glob>*</glob></rejectfont>\n  </selectfont>\n";
  // Generic names go to the fallback family, as the system's configuration sends them.
  for (const char* generico :
       {"sans-serif", "serif", "monospace", "Sans Serif", "Serif", "Monospace"})
    texto += std::string("  <alias binding=\"same\"><family>") + generico +
             "</family><prefer><family>" + FamiliaRespaldo + "</family></prefer></alias>\n";
  // The drawing settings of a stock system, where the user's own are not read.
  texto +=
      "  <match target=\"pattern\">\n"
      "    <edit name=\"antialias\" mode=\"append\"><bool>true</bool></edit>\n"
      "    <edit name=\"hinting\" mode=\"append\"><bool>true</bool></edit>\n"
      "    <edit name=\"hintstyle\" mode=\"append\"><const>hintslight</const></edit>\n"
      "    <edit name=\"lcdfilter\" mode=\"append\"><const>lcddefault</const></edit>\n"
      "  </match>\n"
      // Read once per run: the files listed never change under a running program.
      "  <config><rescan><int>0</int></rescan></config>\n"
      "</fontconfig>\n";
  return texto;
}

std::filesystem::path EscribeConfiguracionFuentes(const TFicherosFuentes& ficheros,
                                                  const std::filesystem::path& carpeta) {
  const std::filesystem::path ruta = carpeta / "fonts.conf";
  const std::string texto = TextoConfiguracionFuentes(ficheros, carpeta / "cache");
  // With the same fonts and folders as last time, nothing is written.
  if (DiceYa(ruta, texto)) return ruta;
  std::error_code error;
  // Creates `carpeta` too, as the parent of the cache folder; folders that already exist are no
  // error.
  std::filesystem::create_directories(carpeta / "cache", error);
  if (error) return {};
  // Written aside and renamed, so a program starting meanwhile reads the old or the new whole.
  const std::filesystem::path nuevo =
      carpeta / ("fonts.conf." + std::to_string(sistema::IdProceso()));
  {
    std::ofstream fichero(nuevo, std::ios::binary | std::ios::trunc);
    fichero << texto;
    // Closed by hand so that the last buffered bytes are written before the check: a full disk may
    // only show up here, and the destructor would hide it.
    fichero.close();
    if (!fichero) {
      std::filesystem::remove(nuevo, error);
      return {};
    }
  }
  // Both names lie in the same folder, so the rename stays within one file system and replaces an
  // older fonts.conf.
  std::filesystem::rename(nuevo, ruta, error);
  if (error) {
    std::filesystem::remove(nuevo, error);
    return {};
  }
  return ruta;
}

std::filesystem::path CarpetaCachePropia() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // An empty or relative value is passed over, and HOME is tried next: HOME=/home/u gives
  // /home/u/.cache/ostrel.
  if (cache && std::filesystem::path(cache).is_absolute())
    return std::filesystem::path(cache) / "ostrel";
  const char* casa = std::getenv("HOME");
  if (casa && std::filesystem::path(casa).is_absolute())
    return std::filesystem::path(casa) / ".cache" / "ostrel";
  return {};
}

std::filesystem::path PreparaFuentesPropias(const std::filesystem::path& programa) {
  return UsaFuentesPropias(RutasFuentesVentanas(programa));
}

std::filesystem::path PreparaFuentesPropias() {
  const std::filesystem::path programa = RutaEjecutable();
  // An empty program path would make the font candidates relative to the working folder, so it
  // ends here.
  return programa.empty() ? std::filesystem::path() : PreparaFuentesPropias(programa);
}

}  // namespace ostrel

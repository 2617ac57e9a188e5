#include "fuentes_propias.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#endif

#include "ruta_fuente_ventanas.h"

namespace ostrel {

namespace {

std::vector<std::filesystem::path> FuentesCargadas;

// The error_code overload makes a missing or unreachable path answer false instead of throwing, so
// absent font folders are simply passed over.
bool EsFichero(const std::filesystem::path& ruta) {
  std::error_code error;
  return std::filesystem::is_regular_file(ruta, error);
}

// Escapes what would break an element's text: a folder "A & B" is written "A &amp; B". Quotes stay
// as they are, so the result does not suit attribute values.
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

int IdProceso() {
#ifdef _WIN32
  return _getpid();
#else
  return getpid();
#endif
}

// Whether the file holds exactly `texto`. Read with the C library: the first iostream of the
// process would set up its locale machinery, a good part of this whole set-up's time.
bool DiceYa(const std::filesystem::path& ruta, const std::string& texto) {
  std::FILE* fichero = std::fopen(ruta.string().c_str(), "rb");
  if (!fichero) return false;
  // One byte more than expected, so that a longer file is told apart: against a text of 100 bytes,
  // a file of 150 that starts the same reads 101 and does not match.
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
    // The regular face picks the folder. The bold one is looked for only beside it, and the search
    // ends there even if bold is missing.
    if (!EsFichero(regular)) continue;
    ficheros.Respaldo = regular;
    const std::filesystem::path negrita = std::filesystem::path(carpeta) / "DejaVuSans-Bold.ttf";
    if (EsFichero(negrita)) ficheros.RespaldoNegrita = negrita;
    break;
  }
  return ficheros;
}

std::string TextoConfiguracionFuentes(const TFicherosFuentes& ficheros,
                                      const std::filesystem::path& cache) {
  std::vector<std::filesystem::path> fuentes = ficheros.Ventanas;
  // Respaldo must not be empty here: it is added without a test, and would give an empty folder
  // and an empty pattern. UsaFuentesPropias returns before this point in that case.
  fuentes.push_back(ficheros.Respaldo);
  if (!ficheros.RespaldoNegrita.empty()) fuentes.push_back(ficheros.RespaldoNegrita);
  std::vector<std::string> carpetas;
  for (const auto& fuente : fuentes) {
    const std::string carpeta = fuente.parent_path().string();
    // Faces that share a folder give one dir entry, in the order first seen; the glob entries
    // below still name each file.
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
  // In fontconfig an accepted font wins over a rejected one, so the catch-all pattern drops only
  // the files not listed above.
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
  if (DiceYa(ruta, texto)) return ruta;
  std::error_code error;
  std::filesystem::create_directories(carpeta / "cache", error);
  if (error) return {};
  // Written aside and renamed, so a program starting meanwhile reads the old or the new whole.
  const std::filesystem::path nuevo = carpeta / ("fonts.conf." + std::to_string(IdProceso()));
  {
    std::ofstream fichero(nuevo, std::ios::binary | std::ios::trunc);
    fichero << texto;
    fichero.close();
    if (!fichero) {
      std::filesystem::remove(nuevo, error);
      return {};
    }
  }
  std::filesystem::rename(nuevo, ruta, error);
  if (error) {
    std::filesystem::remove(nuevo, error);
    return {};
  }
  return ruta;
}

std::filesystem::path CarpetaCachePropia() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative value is ignored, as the XDG specification asks, and HOME is tried next under the
  // same condition; the result never depends on the working folder.
  if (cache && std::filesystem::path(cache).is_absolute())
    return std::filesystem::path(cache) / "ostrel";
  const char* casa = std::getenv("HOME");
  if (casa && std::filesystem::path(casa).is_absolute())
    return std::filesystem::path(casa) / ".cache" / "ostrel";
  return {};
}

std::filesystem::path UsaFuentesPropias(const std::vector<std::filesystem::path>& ventanas) {
#ifdef _WIN32
  // Qt's own FreeType engine, as on Linux, rather than GDI's: GDI takes no bitmap-only TrueType
  // face (the designed one at scale 1) and rounds the vector face's advances to whole pixels,
  // wider than the windows were laid out for. Unless the user chose a platform himself.
  const char* plataforma = std::getenv("QT_QPA_PLATFORM");
  if (!ventanas.empty() && (!plataforma || !*plataforma))
    _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype");
  return {};
#else
  const char* elegida = std::getenv("FONTCONFIG_FILE");
  if (elegida && *elegida) return {};
  if (ventanas.empty()) return {};
  const TFicherosFuentes ficheros = BuscaRespaldo(ventanas);
  if (ficheros.Respaldo.empty()) return {};
  const std::filesystem::path cache = CarpetaCachePropia();
  if (cache.empty()) return {};
  const std::filesystem::path configuracion =
      EscribeConfiguracionFuentes(ficheros, cache / "fontconfig");
  if (configuracion.empty()) return {};
  // Loaded here and made current, rather than named in FONTCONFIG_FILE: fontconfig's own
  // start-up would still read every template of the system's configuration, and the
  // environment of whatever this program starts stays the user's.
  FcConfig* configuracionFc = FcConfigCreate();
  const auto nombre = reinterpret_cast<const FcChar8*>(configuracion.c_str());
  const bool cargada = configuracionFc && FcConfigParseAndLoad(configuracionFc, nombre, FcTrue) &&
                       FcConfigSetCurrent(configuracionFc);
  if (configuracionFc) FcConfigDestroy(configuracionFc);  // the current one keeps its own hold
  if (!cargada) return {};
  FuentesCargadas = ventanas;
  return configuracion;
#endif
}

std::filesystem::path PreparaFuentesPropias(const std::filesystem::path& programa) {
  return UsaFuentesPropias(RutasFuentesVentanas(programa));
}

std::filesystem::path PreparaFuentesPropias() {
  std::error_code error;
#ifdef _WIN32
  std::wstring ruta(32768, L'\0');
  ruta.resize(GetModuleFileNameW(nullptr, ruta.data(), static_cast<DWORD>(ruta.size())));
  const std::filesystem::path programa(ruta);
  if (ruta.empty()) error = std::make_error_code(std::errc::no_such_file_or_directory);
#else
  const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", error);
#endif
  return error ? std::filesystem::path() : PreparaFuentesPropias(programa);
}

const std::vector<std::filesystem::path>& FuentesVentanasPropias() { return FuentesCargadas; }

}  // namespace ostrel

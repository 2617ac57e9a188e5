// The fonts the program sets up for itself: only its own faces are known, every character a
// notice can hold is drawn, the configuration file is written once, and the user's own
// configuration stays wherever ours cannot be made.

#include "ventanas/fuentes/fuentes_propias.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "avisos/cp1252.h"
#include "ventanas/fuentes/ruta_fuente_ventanas.h"

namespace {

namespace fs = std::filesystem;

// Set by main before QApplication: what the program would have done here.
fs::path ConfiguracionHecha;
// Root of all the files the tests write. main fills it in before preparing the fonts and removes
// the whole tree after the run.
fs::path CarpetaPrueba;

const char* const SinFuenteVentanas =
    "the windows' faces (fonts-wine's ms_sans_serif.ttf, tahoma.ttf) are not installed here";

// Sized in pixels, not points, so the glyphs do not depend on the screen's resolution.
QFont FuenteRejilla(bool negrita) {
  QFont fuente;
  fuente.setFamilies({QStringLiteral("MS Sans Serif")});
  fuente.setPixelSize(11);
  fuente.setStyleStrategy(QFont::NoAntialias);
  fuente.setBold(negrita);
  return fuente;
}

// Every call uses the same canvas, baseline and pen, so two images are equal exactly when the
// texts leave the same pixels. An empty text gives the plain white canvas. The baseline at y 13
// leaves 5 of the 18 rows for descenders.
QImage Dibujo(const QFont& fuente, const QString& texto) {
  QImage imagen(24, 18, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  pintor.setFont(fuente);
  pintor.setPen(Qt::black);
  pintor.drawText(QPoint(3, 13), texto);
  return imagen;
}

// The 251 characters Windows-1252 defines (every byte but 0x81, 0x8D, 0x8F, 0x90 and 0x9D),
// as the core reads them from a notice.
std::vector<char32_t> CaracteresCp1252() {
  std::vector<char32_t> caracteres;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
    // The explicit length of 1 keeps byte 0 as a one-character string, where a C string would end
    // before it.
    const std::string utf8 = ostrel::Cp1252AUtf8(std::string(1, static_cast<char>(byte)));
    // Decoding to UCS-4 gives whole code points: byte 0x80, the euro sign, becomes three UTF-8
    // bytes and then the single value 0x20AC.
    const QList<uint> ucs4 = QString::fromStdString(utf8).toUcs4();
    caracteres.push_back(static_cast<char32_t>(ucs4.front()));
  }
  return caracteres;
}

bool EsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Loads the file into an FcConfig of its own, so the process's current configuration is not
// touched. The empty pattern matches every font and only the file name is asked for. The set
// merges several faces of one file into one entry; a configuration that fails to load gives an
// empty set.
std::set<std::string> FicherosConocidos(const fs::path& configuracion) {
  std::set<std::string> ficheros;
  FcConfig* config = FcConfigCreate();
  const auto nombre = reinterpret_cast<const FcChar8*>(configuracion.c_str());
  if (FcConfigParseAndLoad(config, nombre, FcTrue) && FcConfigBuildFonts(config)) {
    FcPattern* patron = FcPatternCreate();
    FcObjectSet* campos = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fuentes = FcFontList(config, patron, campos);
    for (int i = 0; fuentes && i < fuentes->nfont; ++i) {
      FcChar8* fichero = nullptr;
      // The string still belongs to the pattern, so it is copied into the set before the font set
      // is destroyed.
      if (FcPatternGetString(fuentes->fonts[i], FC_FILE, 0, &fichero) == FcResultMatch)
        ficheros.insert(reinterpret_cast<const char*>(fichero));
    }
    if (fuentes) FcFontSetDestroy(fuentes);
    FcObjectSetDestroy(campos);
    FcPatternDestroy(patron);
  }
  FcConfigDestroy(config);
  return ficheros;
}

// The inode tells whether a path still leads to the same file: a new file moved over the old one
// has another number, even with equal contents. 0 means that stat failed.
ino_t Nodo(const fs::path& ruta) {
  struct stat datos {};
  return stat(ruta.c_str(), &datos) == 0 ? datos.st_ino : 0;
}

TEST(FuentesPropias, TheProgramKnowsOnlyItsOwnFacesAndExportsNothing) {
  if (ostrel::RutasFuentesVentanas(fs::read_symlink("/proc/self/exe")).empty())
    GTEST_SKIP() << SinFuenteVentanas;
  // Past the skip the windows' faces are there, so an empty path means that the setup in main
  // failed.
  ASSERT_FALSE(ConfiguracionHecha.empty());
  EXPECT_EQ(ConfiguracionHecha, CarpetaPrueba / "cache" / "ostrel" / "fontconfig" / "fonts.conf");
  // main cleared the variable before the setup, so a value here would have been set since, and
  // child processes would inherit it.
  EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr);
  // Qt lists its generic names beside the faces fontconfig knows.
  const std::set<QString> permitidas = {
      QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
      QStringLiteral("Sans Serif"),    QStringLiteral("Serif"),  QStringLiteral("Monospace")};
  for (const QString& familia : QFontDatabase::families())
    EXPECT_TRUE(permitidas.count(familia)) << familia.toStdString();
  // QFontInfo reports the face that was really matched, not the one requested, so a silent
  // substitution shows up here.
  EXPECT_EQ(QFontInfo(FuenteRejilla(false)).family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Sans Serif"))).family(), QStringLiteral("DejaVu Sans"));
}

TEST(FuentesPropias, EveryWindows1252CharacterIsDrawnWithoutTheMissingGlyphBox) {
  if (ConfiguracionHecha.empty()) GTEST_SKIP() << SinFuenteVentanas;
  const QRawFont respaldo = QRawFont::fromFont(QFont(QString::fromLatin1(ostrel::FamiliaRespaldo)));
  ASSERT_EQ(respaldo.familyName(), QStringLiteral("DejaVu Sans"));
  const std::vector<char32_t> caracteres = CaracteresCp1252();
  ASSERT_EQ(caracteres.size(), 251u);
  int dibujados = 0;
  for (const bool negrita : {false, true}) {
    const QFont fuente = FuenteRejilla(negrita);
    // A raw font answers for its one face, without Qt's fallback. That is why a character may be
    // found in either this face or the fallback one.
    const QRawFont propia = QRawFont::fromFont(fuente);
    // No face has U+E000, a private-use code: what Qt draws for a character it lacks.
    const QImage caja = Dibujo(fuente, QString(QChar(0xE000)));
    // Space and no-break space draw nothing. They can differ from the box only if the box itself
    // leaves ink.
    ASSERT_NE(caja, Dibujo(fuente, QString())) << "the missing glyph must show";
    for (const char32_t c : caracteres) {
      // No face draws the C0 controls: they show the missing glyph under any configuration.
      if (EsControl(c)) continue;
      const QString texto = QString::fromUcs4(&c, 1);
      EXPECT_TRUE(propia.supportsCharacter(static_cast<uint>(c)) ||
                  respaldo.supportsCharacter(static_cast<uint>(c)))
          << std::hex << "U+" << static_cast<unsigned>(c);
      EXPECT_NE(Dibujo(fuente, texto), caja)
          << std::hex << "U+" << static_cast<unsigned>(c) << (negrita ? " bold" : "");
      // Counting the drawn characters keeps the test from passing if the loop skipped more than
      // the controls.
      ++dibujados;
    }
  }
  EXPECT_EQ(dibujados, 2 * 218);  // 251 less the 33 controls, regular and bold
}

// How dark a text is drawn: the sum of its pixels' ink.
double Tinta(const QImage& imagen) {
  // White adds 0 and black 1 per pixel; a grey of 127 adds about 0.5, so antialiased edges count
  // in proportion.
  double tinta = 0;
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) tinta += (255 - qGray(imagen.pixel(x, y))) / 255.0;
  return tinta;
}

// The due rows at every scale but 1 are the vector face in bold: it must look bold, with
// strokes heavier than the regular's (Wine's tahomabd.ttf has the regular's strokes).
TEST(FuentesPropias, TheScaledFacesBoldIsDarkerThanItsRegular) {
  if (ConfiguracionHecha.empty()) GTEST_SKIP() << SinFuenteVentanas;
  QFont fuente(QStringLiteral("Tahoma"));
  ASSERT_EQ(QFontInfo(fuente).family(), QStringLiteral("Tahoma"));
  fuente.setPixelSize(22);  // 11 design pixels at 200 %
  QImage imagenes[2];
  for (const bool negrita : {false, true}) {
    fuente.setBold(negrita);
    QImage& imagen = imagenes[negrita ? 1 : 0];
    imagen = QImage(400, 40, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    // The painter is local to the loop body, so it has finished with the image before Tinta reads
    // it.
    QPainter pintor(&imagen);
    pintor.setFont(fuente);
    pintor.setPen(Qt::black);
    pintor.drawText(QPoint(5, 30), QStringLiteral("Mismo texto 20/03/2024"));
  }
  const double regular = Tinta(imagenes[0]), negrita = Tinta(imagenes[1]);
  ASSERT_GT(regular, 0);
  // The margin asks for clearly heavier strokes: if the regular has 400 of ink, the bold needs
  // more than 500.
  EXPECT_GT(negrita, 1.25 * regular) << "bold " << negrita << ", regular " << regular;
}

// Finds the installed fonts and gives each test a folder named after it, so the tests cannot see
// each other's files. A skip in SetUp also keeps the test body from running.
class FicheroConfiguracion : public ::testing::Test {
 protected:
  void SetUp() override {
    FFicheros =
        ostrel::BuscaRespaldo(ostrel::RutasFuentesVentanas(fs::read_symlink("/proc/self/exe")));
    if (FFicheros.Ventanas.empty()) GTEST_SKIP() << SinFuenteVentanas;
    if (FFicheros.Respaldo.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed here";
    // Only the path is set; the folder does not exist yet when the test body starts.
    FCarpeta = CarpetaPrueba / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  ostrel::TFicherosFuentes FFicheros;
  fs::path FCarpeta;
};

TEST_F(FicheroConfiguracion, KnowsOnlyTheProgramsFontsOfTheirFolders) {
  // Folders holding other faces too, one with a name XML must escape.
  const fs::path otra = FCarpeta / "fuentes & más";
  fs::create_directories(otra);
  // Keeps the file name and returns the new path, which goes both into the input and into the
  // expected set.
  const auto copia = [&](const fs::path& origen) {
    fs::copy_file(origen, otra / origen.filename());
    return otra / origen.filename();
  };
  ostrel::TFicherosFuentes ficheros;
  std::set<std::string> esperados;
  for (const fs::path& ventanas : FFicheros.Ventanas) {
    ficheros.Ventanas.push_back(copia(ventanas));
    esperados.insert(ficheros.Ventanas.back().string());
  }
  ficheros.Respaldo = copia(FFicheros.Respaldo);
  ficheros.RespaldoNegrita = copia(FFicheros.RespaldoNegrita);
  esperados.insert({ficheros.Respaldo.string(), ficheros.RespaldoNegrita.string()});
  // A valid font in the same folder, of a family already listed, but not named in ficheros. It
  // would appear in the result if the configuration took in whole folders.
  fs::copy_file(FFicheros.Ventanas.front(), otra / "otra_fuente.ttf");
  const fs::path configuracion = ostrel::EscribeConfiguracionFuentes(ficheros, FCarpeta / "fc");
  ASSERT_EQ(configuracion, FCarpeta / "fc" / "fonts.conf");
  EXPECT_EQ(FicherosConocidos(configuracion), esperados);
}

TEST_F(FicheroConfiguracion, IsWrittenOnceAndAgainOnlyWhenTheFontsMove) {
  const fs::path configuracion = ostrel::EscribeConfiguracionFuentes(FFicheros, FCarpeta);
  ASSERT_FALSE(configuracion.empty());
  const ino_t primero = Nodo(configuracion);
  EXPECT_EQ(ostrel::EscribeConfiguracionFuentes(FFicheros, FCarpeta), configuracion);
  EXPECT_EQ(Nodo(configuracion), primero) << "rewritten though nothing changed";

  ostrel::TFicherosFuentes movidas = FFicheros;
  // Dropping the bold fallback changes the list of fonts, so the same path must now hold a new
  // file.
  movidas.RespaldoNegrita.clear();
  EXPECT_EQ(ostrel::EscribeConfiguracionFuentes(movidas, FCarpeta), configuracion);
  EXPECT_NE(Nodo(configuracion), primero);
  std::set<std::string> esperados = {FFicheros.Respaldo.string()};
  for (const fs::path& ventanas : FFicheros.Ventanas) esperados.insert(ventanas.string());
  EXPECT_EQ(FicherosConocidos(configuracion), esperados);
  // A default-constructed iterator is the end, so this checks that the folder has entries;
  // otherwise the loop below would pass without checking anything.
  EXPECT_EQ(fs::directory_iterator(FCarpeta) == fs::directory_iterator(), false);
  for (const auto& entrada : fs::directory_iterator(FCarpeta))
    EXPECT_TRUE(entrada.path().filename() == "fonts.conf" || entrada.path().filename() == "cache")
        << "left behind: " << entrada.path();
}

TEST_F(FicheroConfiguracion, ACacheThatCannotBeWrittenLeavesTheUsersConfiguration) {
  fs::create_directories(FCarpeta);
  // The temporary stream closes at the end of the statement, so the file exists before the call. A
  // regular file in the middle of a path stops folder creation even for root, which removed
  // permissions would not.
  std::ofstream(FCarpeta / "fichero") << "not a folder";
  EXPECT_TRUE(ostrel::EscribeConfiguracionFuentes(FFicheros, FCarpeta / "fichero" / "fc").empty());
}

TEST(FuentesPropias, TheUsersConfigurationStaysWhenOursCannotBeMade) {
  // Kept to compare at the end: installing another configuration as current would change this
  // pointer.
  FcConfig* actual = FcConfigGetCurrent();
  // No windows' font.
  EXPECT_TRUE(ostrel::UsaFuentesPropias({}).empty());
  // A configuration file the user chose himself.
  setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1);
  EXPECT_TRUE(ostrel::UsaFuentesPropias({"/usr/share/wine/fonts/ms_sans_serif.ttf"}).empty());
  // Cleared again so that the next case depends on the cache folder alone.
  unsetenv("FONTCONFIG_FILE");
  // No cache folder known.
  const std::string cache = std::getenv("XDG_CACHE_HOME"), casa = std::getenv("HOME");
  // The XDG rules say a relative path is to be ignored, and HOME is the usual next choice, so both
  // have to be unusable.
  setenv("XDG_CACHE_HOME", "relativa", 1);
  unsetenv("HOME");
  EXPECT_TRUE(ostrel::CarpetaCachePropia().empty());
  EXPECT_TRUE(ostrel::UsaFuentesPropias({"/usr/share/wine/fonts/ms_sans_serif.ttf"}).empty());
  // The environment belongs to the whole process, so it is restored for whatever runs afterwards.
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  setenv("HOME", casa.c_str(), 1);
  EXPECT_EQ(FcConfigGetCurrent(), actual);
}

}  // namespace

// As the program: our fonts first, in a cache folder of the test's own; then Qt.
int main(int argc, char** argv) {
  // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds the
  // real folder name.
  std::string plantilla = (fs::temp_directory_path() / "fuentes-propias-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) return 1;
  CarpetaPrueba = plantilla;
  // These variables must be set before the fonts are prepared, so that the cache goes to the
  // test's folder and not the user's.
  setenv("XDG_CACHE_HOME", (CarpetaPrueba / "cache").c_str(), 1);
  setenv("HOME", CarpetaPrueba.c_str(), 1);
  unsetenv("FONTCONFIG_FILE");
  ConfiguracionHecha = ostrel::PreparaFuentesPropias();
  // Lets the tests run without a display, while a platform chosen by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int resultado = 0;
  {
    // The inner block destroys the application before the folder with its font configuration is
    // removed.
    QApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    resultado = RUN_ALL_TESTS();
  }
  std::error_code error;
  // With the error_code overload a failed removal does not throw, and the exit code stays that of
  // the tests.
  fs::remove_all(CarpetaPrueba, error);
  return resultado;
}

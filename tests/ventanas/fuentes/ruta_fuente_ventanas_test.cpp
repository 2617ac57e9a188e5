/*
 * Checks the order in which the font's candidate paths are tried and which one is chosen. A test
 * starts from a temporary tree holding empty bin and share/ostrel folders, then adds files,
 * folders or links at the candidate places. The expected result with no usable font in that tree
 * is worked out from the machine's own folders, so the tests hold whether or not a system font is
 * installed.
 */
#include "ventanas/fuentes/ruta_fuente_ventanas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "carpeta_temporal.h"

namespace {

namespace fs = std::filesystem;

class RutaFuente : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the font file is looked for in the Linux layout (share/ostrel, Wine's fonts)";
#endif
    // The skip returns from SetUp, so on Windows this pointer stays null and TearDown resets a
    // null pointer.
    temporal = std::make_unique<prueba::TCarpetaTemporal>();
    raiz = temporal->Ruta();
    fs::create_directories(raiz / "bin");
    fs::create_directories(raiz / "share" / "ostrel");
  }
  void TearDown() override { temporal.reset(); }

  fs::path Programa() const { return raiz / "bin" / "Ostrel"; }
  fs::path AlLado() const { return raiz / "bin" / ostrel::NombreFicheroFuenteVentanas; }
  fs::path Instalada() const {
    return raiz / "share" / "ostrel" / ostrel::NombreFicheroFuenteVentanas;
  }
  // What is found when the program brings none: the first system folder that has it.
  fs::path DelSistema() const {
    const auto candidatas = ostrel::CandidatasFuenteVentanas(Programa());
    // Indexes 0 and 1 are the two places under raiz, so the search starts after them. An empty
    // path means no later candidate is a regular file, and the lookup must then return an empty
    // path too.
    for (std::size_t i = 2; i < candidatas.size(); ++i)
      if (fs::is_regular_file(candidatas[i])) return candidatas[i];
    return {};
  }
  static void Crea(const fs::path& fichero) { std::ofstream(fichero) << "font"; }

  std::unique_ptr<prueba::TCarpetaTemporal> temporal;
  fs::path raiz;
};

TEST_F(RutaFuente, LooksBesideTheProgramThenInItsShareFolderThenInWines) {
  const auto candidatas = ostrel::CandidatasFuenteVentanas(Programa());
  ASSERT_GE(candidatas.size(), 3u);
  EXPECT_EQ(candidatas[0], AlLado());
  EXPECT_EQ(candidatas[1], Instalada());
  EXPECT_EQ(candidatas[2], fs::path("/usr/share/wine/fonts/ms_sans_serif.ttf"));
}

TEST_F(RutaFuente, TakesTheFirstRegularFile) {
  EXPECT_EQ(ostrel::RutaFuenteVentanas(Programa()), DelSistema());
  // The farther place is filled first, so the next step shows the nearer file winning over one
  // that was already found.
  Crea(Instalada());
  EXPECT_EQ(ostrel::RutaFuenteVentanas(Programa()), Instalada());
  Crea(AlLado());
  EXPECT_EQ(ostrel::RutaFuenteVentanas(Programa()), AlLado());
}

TEST_F(RutaFuente, SkipsDanglingLinksAndFolders) {
  // Both names exist in their folders but neither leads to a regular file, so a lookup content
  // with a mere directory entry would stop here.
  fs::create_symlink(raiz / "nowhere.ttf", AlLado());
  fs::create_directory(Instalada());
  EXPECT_EQ(ostrel::RutaFuenteVentanas(Programa()), DelSistema());
  Crea(raiz / "real.ttf");
  fs::remove(AlLado());
  // A link whose target is a regular file does count, because is_regular_file follows links.
  fs::create_symlink(raiz / "real.ttf", AlLado());
  EXPECT_EQ(ostrel::RutaFuenteVentanas(Programa()), AlLado());
}

}  // namespace

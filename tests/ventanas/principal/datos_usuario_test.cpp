// An installed copy keeps its notices in the per-user data folder (the path the program's entry
// chooses), which its first save makes; the total line's tooltip says which file is in use.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "apoyo_ventana.h"
#include "avisos/errores.h"
#include "avisos/ficheros_lista.h"
#include "avisos/obj_avisos.h"
#include "avisos/ruta_datos.h"
#include "avisos/textos.h"
#include "avisos/version.h"
#include "controles.h"
#include "modal.h"
#include "ventanas/comun/qtexto.h"

namespace prueba {
namespace {

namespace fs = std::filesystem;

// The fixture lays out an installation under carpeta and points XDG_DATA_HOME at "datos" inside
// it, so the tests resolve their path away from the real home folder. The variable and the folder
// given to FijaCarpetaUsuario belong to the whole process, so TearDown clears the one and works
// the other out again. "datos" itself is left unmade: one test needs the save to make it, another
// puts a file in its place.
class DatosUsuario : public TPruebaVentana {
 protected:
  void SetUp() override {
    // carpeta/bin/Ostrel beside carpeta/share/applications/<IdEscritorio>.desktop: an
    // installation.
    fs::create_directories(carpeta.Carpeta() / "bin");
    fs::create_directories(carpeta.Carpeta() / "share" / "applications");
    // The stream is a temporary, closed at the end of the statement, so the entry is on disk
    // before any path is resolved.
    std::ofstream(carpeta.Carpeta() / "share" / "applications" /
                  (std::string(ostrel::IdEscritorio) + ".desktop"))
        << "[Desktop Entry]\n";
    ::setenv("XDG_DATA_HOME", (carpeta.Carpeta() / "datos").c_str(), 1);
    // Comes after setenv, since the folder is worked out from the variable.
    ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    // Without this, a later test in the same process would still be sent to this one's folder.
    ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
    TPruebaVentana::TearDown();
  }
  fs::path Programa() const { return carpeta.Carpeta() / "bin" / "Ostrel"; }
  fs::path DeUsuario() const { return carpeta.Carpeta() / "datos" / "ostrel" / "Ostrel.DAT"; }
  TCarpetaDatos carpeta;
};

TEST_F(DatosUsuario, TheFirstSaveMakesThePerUserFolderAndTheTooltipNamesTheFile) {
  ostrel::TfrmPrgOstrel ventana(ostrel::RutaDatos(Programa()), [] { return Hoy; });
  EXPECT_EQ(ventana.Lista().FicheroDatos(), DeUsuario());
  EXPECT_EQ(Control<QLabel>(ventana, "lblTotalAvisos")->toolTip(),
            QString::fromStdString("Fichero de datos: " + DeUsuario().string()));
  Muestra(ventana);
  ASSERT_EQ(ventana.Lista().Inserta(Aviso(1, 9, 2024, 5, false, 0, 0, "Nuevo")),
            ostrel::TNegativa::Ninguna);
  QTest::mouseClick(Control<QPushButton>(ventana, "btnTerminar"), Qt::LeftButton);
  EXPECT_FALSE(ventana.isVisible());

  // A fresh list reads the file from disk, so the one notice counted was really written and not
  // just held by the window.
  ostrel::TObjAvisos leidos;
  leidos.Inicializa(ostrel::MaxAvisos);
  leidos.Carga(DeUsuario());
  EXPECT_EQ(leidos.NumAvisos(), 1);
  EXPECT_FALSE(fs::exists(carpeta.Carpeta() / "bin" / "Ostrel.DAT"));
}

// A per-user folder that cannot be made (here XDG_DATA_HOME names a file): the first box says
// which folder and why, the list is barred as after a failed load, and Terminar saves nothing.
TEST_F(DatosUsuario, APerUserFolderThatCannotBeMadeIsSaidAtTheStartAndNothingIsSaved) {
  // An empty file takes the name "datos", so no "ostrel" folder can be made beneath it.
  std::ofstream(carpeta.Carpeta() / "datos") << "";
  // Declared outside the lambda: the box opens while the window is being built, and the window is
  // used again afterwards.
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QStringList vistas = CajasDurante([&] {
    ventana =
        std::make_unique<ostrel::TfrmPrgOstrel>(ostrel::RutaDatos(Programa()), [] { return Hoy; });
  });
  const std::string datos = (carpeta.Carpeta() / "datos").string();
  ASSERT_EQ(vistas.size(), 1);
  EXPECT_EQ(vistas[0],
            ostrel::QTextoMensaje(ostrel::TextoCajaError(
                "No se puede crear la carpeta de datos \"" + datos + "/ostrel\": \"" + datos +
                "\" es un fichero, no una carpeta. La lista de avisos no se ha cargado "
                "y no se guardará ningún cambio")));
  Muestra(*ventana);
  vistas = CajasDurante(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnInsertar"), Qt::LeftButton); });
  EXPECT_EQ(vistas, QStringList({ostrel::QTextoMensaje(
                        ostrel::TextoNoCargado(ventana->Lista().FicheroDatos()))}));
  vistas = CajasDurante(
      [&] { QTest::mouseClick(Control<QPushButton>(*ventana, "btnTerminar"), Qt::LeftButton); });
  EXPECT_TRUE(vistas.isEmpty()) << vistas.join(" | ").toStdString();
  EXPECT_FALSE(ventana->isVisible());
}

// Abre goes by carpeta's own data file, so the per-user folder fixed in SetUp plays no part in the
// path shown.
TEST_F(DatosUsuario, APortableCopysTooltipNamesTheFileBesideIt) {
  auto ventana = Abre(carpeta);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->toolTip(),
            QString::fromStdString("Fichero de datos: " + carpeta.Datos().string()));
}

}  // namespace
}  // namespace prueba

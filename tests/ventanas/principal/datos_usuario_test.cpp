// An installed copy keeps its notices in the per-user data folder (the path the program's entry
// chooses), which its first save makes; the total line's tooltip says which file is in use.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "apoyo_ventana.h"
#include "avisos/obj_avisos.h"
#include "avisos/ruta_datos.h"
#include "controles.h"

namespace prueba {
namespace {

namespace fs = std::filesystem;

class DatosUsuario : public TPruebaVentana {
 protected:
  void SetUp() override {
    // carpeta/bin/Ostrel beside carpeta/share/applications/ostrel.desktop: an installation.
    fs::create_directories(carpeta.Carpeta() / "bin");
    fs::create_directories(carpeta.Carpeta() / "share" / "applications");
    std::ofstream(carpeta.Carpeta() / "share" / "applications" / "ostrel.desktop")
        << "[Desktop Entry]\n";
    ::setenv("XDG_DATA_HOME", (carpeta.Carpeta() / "datos").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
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

  ostrel::TObjAvisos leidos;
  leidos.Inicializa(ostrel::MaxAvisos);
  leidos.Carga(DeUsuario());
  EXPECT_EQ(leidos.NumAvisos(), 1);
  EXPECT_FALSE(fs::exists(carpeta.Carpeta() / "bin" / "Ostrel.DAT"));
}

TEST_F(DatosUsuario, APortableCopysTooltipNamesTheFileBesideIt) {
  auto ventana = Abre(carpeta);
  EXPECT_EQ(Control<QLabel>(*ventana, "lblTotalAvisos")->toolTip(),
            QString::fromStdString("Fichero de datos: " + carpeta.Datos().string()));
}

}  // namespace
}  // namespace prueba

// The paths the program shows (the total line's tooltip, the boxes that name the data file)
// come from the program's own path: written with the system's separators, never Qt's "/" on
// Windows beside a "\" the file name adds.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <string>

#include "avisos/ruta_datos.h"
#include "avisos/textos.h"
#include "ventanas/comun/aplicacion.h"

namespace {

QString Texto(const std::filesystem::path& ruta) {
  return QString::fromStdU16String(ruta.u16string());
}
std::string Nativa(const std::filesystem::path& ruta) {
  return QDir::toNativeSeparators(Texto(ruta)).toStdString();
}

TEST(RutaDelPrograma, TheProgramAndItsDataFileUseTheSystemsSeparators) {
  const std::filesystem::path programa = ostrel::RutaDelPrograma();
  EXPECT_TRUE(programa.is_absolute()) << programa.string();
  EXPECT_EQ(Texto(programa).toStdString(), Nativa(programa));
  const std::filesystem::path datos = ostrel::RutaDatos(programa);
  EXPECT_EQ(Texto(datos).toStdString(), Nativa(datos));
  const std::string enUso = ostrel::TextoFicheroEnUso(datos);
  EXPECT_TRUE(enUso.ends_with(Nativa(datos))) << enUso;
}

}  // namespace

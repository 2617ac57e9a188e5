// gtest main for the caption tests: the application set up as the program sets it up, so the
// windows draw with the font the program really finds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "ventanas/comun/aplicacion.h"
#include "ventanas/fuentes/escala.h"
#include "ventanas/fuentes/fuentes_propias.h"

int main(int argc, char** argv) {
#ifndef _WIN32
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // On Windows, on its own platform: the program's set-up chooses how it draws text there.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  ostrel::PreparaFuentesPropias();
  ostrel::PreparaEscala();
  QApplication aplicacion(argc, argv);
  ostrel::PreparaAplicacion(aplicacion);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

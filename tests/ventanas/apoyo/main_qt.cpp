// gtest main for window tests: one QApplication on the offscreen platform, a fixed locale, a
// per-user data folder of their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  // A per-user data folder of the test's own (the list's lock file goes there), never the
  // real one of whoever runs the tests.
  QTemporaryDir datosUsuario;
  qputenv("XDG_DATA_HOME", datosUsuario.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ostrel"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

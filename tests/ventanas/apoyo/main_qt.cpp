// gtest main for window tests: one QApplication on the offscreen platform, a fixed locale.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ostrel"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The real-input suite: every case starts its own X server and the real program on it. This
// process draws nothing on those servers; its Qt (offscreen) only measures the designed font.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstring>

#include "prueba_x11.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--openbox") == 0) ostrel::x11::ConOpenbox = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication aplicacion(argc, argv);
  return RUN_ALL_TESTS();
}

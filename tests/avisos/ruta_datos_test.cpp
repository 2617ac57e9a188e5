#include "avisos/ruta_datos.h"

#include <gtest/gtest.h>

using ostrel::RutaDatos;

TEST(RutaDatos, CutsTheFileNameAtItsLastDot) {
  struct {
    const char* programa;
    const char* datos;
  } casos[] = {{"/opt/ostrel/Ostrel", "/opt/ostrel/Ostrel.DAT"},
               {"/opt/ostrel/Ostrel.exe", "/opt/ostrel/Ostrel.DAT"},
               {"/opt/v1.2/Ostrel", "/opt/v1.2/Ostrel.DAT"},
               {"/opt/a.b.c", "/opt/a.b.DAT"},
               {"/opt/Ostrel.", "/opt/Ostrel.DAT"}};
  for (const auto& c : casos) EXPECT_EQ(RutaDatos(c.programa), std::filesystem::path(c.datos));
}

#include "avisos/errores.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace ostrel;

namespace {

TEST(Errores, ClassicMessagesAndTheFullStopRule) {
  struct {
    int codigo;
    const char* caja;
  } casos[] = {{2, "File not found."},
               {3, "Invalid filename."},
               {4, "Too many open files."},
               {5, "File access denied."},
               {100, "Read beyond end of file."},
               {101, "Disk full."},
               {106, "Invalid numeric input."},
               {32, "I/O error 32."}};
  for (const auto& c : casos)
    EXPECT_EQ(TextoCajaError(TErrorEntradaSalida(c.codigo).what()), c.caja);
  EXPECT_EQ(TextoCajaError(TErrorFecha().what()), "Invalid argument to date encode.");
  EXPECT_EQ(TextoCajaError("Ya acaba."), "Ya acaba.");
  EXPECT_EQ(TextoCajaError("Acaba en coma,"), "Acaba en coma,");  // ',' is below '.'
  EXPECT_EQ(TextoCajaError(""), "");
}

TEST(Errores, ErrnoNeverShowsAClassicTextThatMisstatesIt) {
  struct {
    int numero;
    int codigo;
  } casos[] = {{ENOENT, 2},   {ENAMETOOLONG, 3}, {ELOOP, 3},           {EMFILE, 4}, {ENFILE, 4},
               {EACCES, 5},   {EPERM, 5},        {EROFS, 5},           {EISDIR, 5}, {ENOTDIR, 5},
               {EBUSY, 5},    {ETXTBSY, 5},      {ENOSPC, 101},
#ifdef EDQUOT
               {EDQUOT, 101},
#endif
               {EFBIG, 101},  {EIO, 1000 + EIO}, {EXDEV, 1000 + EXDEV}};
  for (const auto& c : casos) EXPECT_EQ(CodigoDeErrno(c.numero), c.codigo) << c.numero;
}

TEST(Errores, WindowsCodesPassStraightThroughButDiskFull) {
  struct {
    unsigned long numero;
    int codigo;
  } casos[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {32, 32}, {112, 101}, {39, 101}, {1224, 1224}};
  for (const auto& c : casos) EXPECT_EQ(CodigoDeErrorWindows(c.numero), c.codigo) << c.numero;
}

}  // namespace

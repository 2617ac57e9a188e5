/*
 * Checks the text a user reads in the error box, from an error code to the finished sentence. A
 * code becomes a TErrorEntradaSalida, whose what() goes through TextoCajaError, and the result is
 * compared whole. The same path is then driven by failures the system really returns while a list
 * is loaded or saved, and by Windows numbers that first pass through CodigoDeErrorWindows. Cases
 * that need limits or lost rights run in child processes, so their limits end with the child.
 */
#include "avisos/errores.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#endif

#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"

using namespace ostrel;

namespace {

// Code 32 has no text of its own here and stands for the fallback, which shows the number itself.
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
  // An empty text has no last character to judge and must not turn into a lone full stop.
  EXPECT_EQ(TextoCajaError(""), "");
}

#ifndef _WIN32
// Real failures of the file layer, provoked on real files and limits, read as the user reads
// them in the error box.
TEST(Errores, RealFailuresReadAsTheirClassicTexts) {
  prueba::TCarpetaTemporal carpeta;
  const auto fichero = carpeta / "Ostrel.DAT";
  prueba::EscribeBytes(fichero, prueba::Bytes(prueba::Aviso(1, 6, 2024)));
  // An operation that succeeds gives "no error", so a failure that never came shows up as a plain
  // mismatch of texts.
  const auto TextoDe = [](const std::function<void()>& operacion) -> std::string {
    try {
      operacion();
    } catch (const TError& error) {
      return TextoCajaError(error.what());
    }
    return "no error";
  };
  const auto Carga = [](const std::filesystem::path& ruta) {
    return [ruta] {
      auto avisos = std::make_unique<TObjAvisos>();
      avisos->Inicializa(MaxAvisos);
      avisos->Carga(ruta);
    };
  };
  const auto Guarda = [](const std::filesystem::path& ruta) {
    return [ruta] {
      auto avisos = std::make_unique<TObjAvisos>();
      avisos->Inicializa(MaxAvisos);
      avisos->Anade(prueba::Aviso(1, 6, 2024));
      avisos->Guarda(ruta);
    };
  };

  EXPECT_EQ(TextoDe(Guarda(carpeta / "no-hay" / "Ostrel.DAT")), "File not found.");
  // 300 characters are more than the 255 that usual file systems allow in one name.
  EXPECT_EQ(TextoDe(Guarda(carpeta / std::string(300, 'x'))), "Invalid filename.");
  // The links point at each other, so following either one never reaches a file and the system
  // gives up.
  std::filesystem::create_symlink("bucle-b", carpeta / "bucle-a");
  std::filesystem::create_symlink("bucle-a", carpeta / "bucle-b");
  EXPECT_EQ(TextoDe(Carga(carpeta / "bucle-a")), "Invalid filename.");

  // Limits and permissions bind an ordinary user: each in a child of its own.
  const auto EnHijo = [&](const std::function<std::string()>& cuerpo, const std::string& texto) {
    // The texts are compared inside the child, and just 0 or 1 comes back as its exit code.
    EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] { return cuerpo() == texto ? 0 : 1; }), 0)
        << texto;
  };
  EnHijo(
      [&] {
        rlimit limite{};
        ::getrlimit(RLIMIT_NOFILE, &limite);
        // The limit bounds descriptor numbers: with 0, 1 and 2 taken, the next open has none left
        // to use.
        limite.rlim_cur = 3;  // the three standard streams, and no more
        for (int abierto = 3; abierto < 1024; ++abierto) ::close(abierto);
        ::setrlimit(RLIMIT_NOFILE, &limite);
        return TextoDe(Carga(fichero));
      },
      "Too many open files.");
  EnHijo(
      [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Going past the limit raises SIGXFSZ, which kills by default; ignored, it lets the write
        // return an error instead.
        rlimit limite{100, 100};  // less than one record
        ::setrlimit(RLIMIT_FSIZE, &limite);
        return TextoDe(Guarda(carpeta / "grande.DAT"));
      },
      "Disk full.");
  std::filesystem::permissions(fichero, std::filesystem::perms::none);
  EnHijo([&] { return TextoDe(Carga(fichero)); }, "File access denied.");
}
#endif

// Windows' own codes, by their names, read as the user reads them.
TEST(Errores, WindowsCodesReadAsTheirClassicTexts) {
  // Plain numbers rather than the Windows macros let this table be checked on every system.
  struct {
    unsigned long numero;
    const char* caja;
  } casos[] = {
      {2, "File not found."},       // ERROR_FILE_NOT_FOUND
      {3, "Invalid filename."},     // ERROR_PATH_NOT_FOUND
      {4, "Too many open files."},  // ERROR_TOO_MANY_OPEN_FILES
      {5, "File access denied."},   // ERROR_ACCESS_DENIED
      {32, "I/O error 32."},        // ERROR_SHARING_VIOLATION
      {39, "Disk full."},           // ERROR_HANDLE_DISK_FULL
      {112, "Disk full."},          // ERROR_DISK_FULL
      {1224, "I/O error 1224."},    // ERROR_USER_MAPPED_FILE
  };
  for (const auto& c : casos)
    EXPECT_EQ(TextoCajaError(TErrorEntradaSalida(CodigoDeErrorWindows(c.numero)).what()), c.caja)
        << c.numero;
}

}  // namespace

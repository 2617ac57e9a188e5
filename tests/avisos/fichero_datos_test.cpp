// Faults on real files: permissions, odd paths, failing steps of a save, a crash mid-save.

#include "avisos/fichero_datos.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "avisos/errores.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::LeeBytes;

namespace {

#ifdef _WIN32
constexpr int CarpetaAusente = 3;  // ERROR_PATH_NOT_FOUND, as the system says it
#else
constexpr int CarpetaAusente = 2;
#endif

class FicheroDatos : public prueba::TPruebaFichero {};

TEST_F(FicheroDatos, ReadOnlyFileRefusesLoadAndSaveWithCode5) {
  prueba::QuitaPermisoEscritura(fichero);
#ifdef _WIN32
  if (prueba::SeAbreParaEscribir(fichero)) GTEST_SKIP() << prueba::SoloLecturaSinEfecto;
#endif
  const int resultado = prueba::EnProcesoSinPrivilegios([&] {
    auto propio = std::make_unique<TObjAvisos>();
    propio->Inicializa(MaxAvisos);
    if (Codigo([&] { propio->Carga(fichero); }) != 5) return 1;
    if (propio->NumAvisos() != 0 || !propio->GuardadoBloqueado()) return 2;
    // The program's own save is barred now; the file layer itself refuses too.
    if (Codigo([&] { EscribeFicheroDatos(fichero, &propio->Aviso(1), 1); }) != 5) return 3;
    // Reading without writing, as the listing tool does, works.
    if (LeeFicheroDatos(fichero, &propio->Aviso(1), MaxAvisos, TModoLectura::SoloLectura) != 2)
      return 4;
    return 0;
  });
  EXPECT_EQ(resultado, 0);
  EXPECT_EQ(LeeBytes(fichero), antiguo);
  EXPECT_EQ(FicherosEnCarpeta(), 1u);
}

TEST_F(FicheroDatos, SaveToADirectoryOrAMissingFolderFailsAndLeavesNothing) {
  avisos->Anade(AvisoMarcado(3));
  const std::filesystem::path directorio = carpeta / "dir.DAT";
  std::filesystem::create_directory(directorio);
  EXPECT_EQ(Codigo([&] { avisos->Guarda(directorio); }), 5);
  EXPECT_EQ(Codigo([&] { avisos->Guarda(carpeta / "no-hay" / "Ostrel.DAT"); }), CarpetaAusente);
  EXPECT_TRUE(avisos->Modificado());
  EXPECT_EQ(FicherosEnCarpeta(), 2u);
}

TEST_F(FicheroDatos, AFailingStepOfASaveKeepsTheOldFileWhole) {
  // The system's own error numbers: errno, or on Windows GetLastError.
  struct {
    TPasoGuardado paso;
    int errno_;
    int codigo;
  } casos[] = {
#ifdef _WIN32
      {TPasoGuardado::Crear, 112, 101},  // ERROR_DISK_FULL
      {TPasoGuardado::Escribir, 112, 101},
      {TPasoGuardado::Escribir, 39, 101},   // ERROR_HANDLE_DISK_FULL
      {TPasoGuardado::Escribir, 29, 29},    // ERROR_WRITE_FAULT
      {TPasoGuardado::Volcar, 23, 23},      // ERROR_CRC
      {TPasoGuardado::Reemplazar, 5, 5},    // ERROR_ACCESS_DENIED
      {TPasoGuardado::Reemplazar, 32, 32},  // ERROR_SHARING_VIOLATION
#else
      {TPasoGuardado::Crear, ENOSPC, 101},        {TPasoGuardado::Escribir, ENOSPC, 101},
      {TPasoGuardado::Escribir, EIO, 1000 + EIO}, {TPasoGuardado::Volcar, EIO, 1000 + EIO},
      {TPasoGuardado::Reemplazar, EACCES, 5},
#endif
  };
  avisos->Carga(fichero);
  avisos->Borra(1);
  for (const auto& caso : casos) {
    FijaGanchoGuardado([&](TPasoGuardado paso) { return paso == caso.paso ? caso.errno_ : 0; });
    EXPECT_EQ(Codigo([&] { avisos->Guarda(fichero); }), caso.codigo);
    EXPECT_EQ(LeeBytes(fichero), antiguo);
    EXPECT_EQ(FicherosEnCarpeta(), 1u);
    EXPECT_TRUE(avisos->Modificado());
  }
  FijaGanchoGuardado(nullptr);
  avisos->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)));
  EXPECT_FALSE(avisos->Modificado());
}

TEST_F(FicheroDatos, ACrashBeforeTheReplaceLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork to die mid-save; the Linux build runs this test";
#else
  avisos->Anade(AvisoMarcado(5));
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    FijaGanchoGuardado([](TPasoGuardado paso) {
      if (paso == TPasoGuardado::Reemplazar) ::_exit(0);  // the power goes here
      return 0;
    });
    avisos->Guarda(fichero);
    ::_exit(1);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  EXPECT_EQ(LeeBytes(fichero), antiguo);
#endif
}

TEST_F(FicheroDatos, PermissionsSurviveASave) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits; on Windows FicheroWin32 checks the attributes";
#else
  ::chmod(fichero.c_str(), 0640);
  avisos->Anade(AvisoMarcado(5));
  avisos->Guarda(fichero);
  struct stat datos {};
  ASSERT_EQ(::stat(fichero.c_str(), &datos), 0);
  EXPECT_EQ(datos.st_mode & 07777, 0640u);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(5)));
#endif
}

TEST_F(FicheroDatos, AFolderNamedOutsideTheAnsiCodePageWorks) {
  const std::filesystem::path otra = carpeta.Ruta() / std::filesystem::path(u8"Ωμέγα ñ €");
  std::filesystem::create_directory(otra);
  avisos->Anade(AvisoMarcado(5));
  avisos->Guarda(otra / "Ostrel.DAT");
  EXPECT_EQ(LeeBytes(otra / "Ostrel.DAT"), Bytes(AvisoMarcado(5)));
  avisos->Carga(otra / "Ostrel.DAT");
  EXPECT_EQ(avisos->NumAvisos(), 1);
}

TEST_F(FicheroDatos, ASaveCreatesAMissingFile) {
  std::filesystem::remove(fichero);
  avisos->Anade(AvisoMarcado(5));
  avisos->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(5)));
}

}  // namespace

// Faults on real files: permissions, odd paths, failing steps of a save, a crash mid-save.

#include "avisos/fichero_datos.h"

#include "avisos/ficheros_lista.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "avisos/errores.h"
#include "avisos/lista_avisos.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::EscribeBytes;
using prueba::LeeBytes;

namespace {

#ifdef _WIN32
constexpr int CarpetaAusente = 3;  // ERROR_PATH_NOT_FOUND, as the system says it
#else
constexpr int CarpetaAusente = 2;
#endif

class FicheroDatos : public prueba::TPruebaFichero {};

// Root passes every access check, so the file's own rights decide: the case runs in this
// process (root in CI) and again in a child that is an ordinary user.
TEST_F(FicheroDatos, ReadOnlyFileRefusesLoadAndSaveWithCode5) {
  prueba::QuitaPermisoEscritura(fichero);
  auto caso = [&] {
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
  };
  EXPECT_EQ(caso(), 0) << "in this process";
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios(caso), 0) << "as an ordinary user";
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
      {TPasoGuardado::Crear, ENOSPC, 101},
      {TPasoGuardado::Escribir, ENOSPC, 101},
      {TPasoGuardado::Escribir, EIO, 1000 + EIO},
      {TPasoGuardado::Volcar, EIO, 1000 + EIO},
      {TPasoGuardado::Reemplazar, EACCES, 5},
      // Until the folder is flushed the replace may not last: the old file goes back.
      {TPasoGuardado::VolcarCarpeta, EIO, 1000 + EIO},
#endif
  };
  avisos->Carga(fichero);
  avisos->Borra(1);
  for (const auto& caso : casos) {
    FijaGanchoGuardado([&](TPasoGuardado paso) { return paso == caso.paso ? caso.errno_ : 0; });
    EXPECT_EQ(Codigo([&] { avisos->Guarda(fichero); }), caso.codigo);
    EXPECT_EQ(LeeBytes(fichero), antiguo) << static_cast<int>(caso.paso);
    EXPECT_EQ(FicherosEnCarpeta(), 1u);
    EXPECT_TRUE(avisos->Modificado());
  }
  FijaGanchoGuardado(nullptr);
  avisos->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)));
  EXPECT_FALSE(avisos->Modificado());
}

// The power goes before the replace: the old file stays; the next start of the copy that owns
// the list removes the half-made file, this program's own (older builds' names too) and
// nothing else.
TEST_F(FicheroDatos, ACrashBeforeTheReplaceLeavesTheOldFileAndTheNextStartClearsUp) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork to die mid-save; the Linux build runs this test";
#else
  const char* ajenos[] = {"Ostrel.DAT.nuevo", "Ostrel.DAT.nuevo-abc.txt", "Otro.DAT.nuevo-1-2-3",
                          "Ostrel.DAT.viejo-123", "Ostrel.DATnuevo-123"};
  for (const char* nombre : ajenos) EscribeBytes(carpeta / nombre, "de otro");
  std::filesystem::create_directory(carpeta / "Ostrel.DAT.nuevo-carpeta");
  EscribeBytes(carpeta / "Ostrel.DAT.nuevo-4242-0-123456", "de una version anterior");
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
  const std::size_t ajenosYDatos = std::size(ajenos) + 2;
  EXPECT_EQ(FicherosEnCarpeta(), ajenosYDatos + 2);
  // A copy that only looks leaves them: the one that owns the list may be saving.
  avisos->Carga(fichero, TModoLectura::SoloLectura);
  EXPECT_EQ(FicherosEnCarpeta(), ajenosYDatos + 2);
  avisos->Carga(fichero);
  EXPECT_EQ(avisos->NumAvisos(), 2);
  EXPECT_EQ(FicherosEnCarpeta(), ajenosYDatos);
  for (const char* nombre : ajenos) EXPECT_EQ(LeeBytes(carpeta / nombre), "de otro");
#endif
}

// Any name the system takes for the data file can be saved: the new file's name stays short.
TEST_F(FicheroDatos, ADataFileWithAVeryLongNameIsSaved) {
  for (const std::size_t largo : {230u, 240u, 250u, 255u}) {
    SCOPED_TRACE(largo);
    const std::filesystem::path largoNombre = carpeta / (std::string(largo - 4, 'n') + ".DAT");
    std::filesystem::copy_file(fichero, largoNombre);
    avisos->Carga(largoNombre);
    avisos->Borra(1);
    EXPECT_EQ(Codigo([&] { avisos->Guarda(largoNombre); }), 0);
    EXPECT_EQ(LeeBytes(largoNombre), Bytes(AvisoMarcado(2)));
    std::filesystem::remove(largoNombre);
    EXPECT_EQ(FicherosEnCarpeta(), 1u);
  }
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

// An in-place save whose rewrite and whose putting back both fail leaves its safety copy
// beside the file, hidden. The next start applies it only whole and only over the state the
// save left; otherwise the file stays as it is and the copy is kept, as a list, where the user
// is told. On both systems: the same algorithm over each one's calls.
TEST_F(FicheroDatos, ASafetyCopyIsAppliedOnlyWholeAndOverTheStateItWasMadeFor) {
  const std::string otraLista = Bytes(AvisoMarcado(7));
  const struct {
    const char* caso;
    void (*cambia)(const std::filesystem::path& copia, const std::filesystem::path& fichero,
                   const std::string& otra);
    bool aplicada;
    bool entera = true;  // the copy itself left whole
  } casos[] = {
      {"as the save left it", [](auto&, auto&, auto&) {}, true},
      {"copy cut short",
       [](auto& copia, auto&, auto&) {
         std::filesystem::resize_file(copia, std::filesystem::file_size(copia) - 1);
       },
       false, false},
      {"copy changed",
       [](auto& copia, auto&, auto&) {
         std::string bytes = LeeBytes(copia);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
         EscribeBytes(copia, bytes);
       },
       false, false},
      {"file saved anew since", [](auto&, auto& f, auto& otra) { EscribeBytes(f, otra); }, false},
  };
  const std::filesystem::path enlace = carpeta / "Otro.DAT";
  std::filesystem::create_hard_link(fichero, enlace);
  const std::string nuevos = Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5));
  const std::filesystem::path copia = FicherosDe(fichero).CopiaJunto();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EscribeBytes(fichero, antiguo);
    avisos->Carga(fichero);
    avisos->Borra(1);
    avisos->Anade(AvisoMarcado(5));
    FijaGanchoGuardado([](TPasoGuardado paso) {
      return paso == TPasoGuardado::Escribir || paso == TPasoGuardado::Restaurar ? 5 : 0;
    });
    EXPECT_NE(Codigo([&] { avisos->Guarda(fichero); }), 0);
    FijaGanchoGuardado(nullptr);
    ASSERT_TRUE(std::filesystem::exists(copia));
#ifdef _WIN32
    EXPECT_TRUE(::GetFileAttributesW(copia.c_str()) & FILE_ATTRIBUTE_HIDDEN);
#else
    EXPECT_EQ(copia.filename().string().front(), '.');
#endif
    caso.cambia(copia, fichero, otraLista);
    const std::string antes = LeeBytes(fichero);

    auto siguiente = std::make_unique<TObjAvisos>();
    siguiente->Inicializa(MaxAvisos);
    siguiente->Carga(fichero);
    EXPECT_EQ(siguiente->GuardadoCompletado(), caso.aplicada);
    EXPECT_EQ(LeeBytes(fichero), caso.aplicada ? nuevos : antes);
    EXPECT_EQ(LeeBytes(enlace), LeeBytes(fichero));
    EXPECT_FALSE(std::filesystem::exists(copia));
    const std::filesystem::path apartada = siguiente->CopiaApartada();
    EXPECT_EQ(apartada.empty(), caso.aplicada);
    if (!apartada.empty()) {
      // Kept for the user beside the file: the list itself when the copy was whole.
      EXPECT_EQ(apartada.parent_path(), carpeta.Ruta());
      if (caso.entera) {
        EXPECT_EQ(LeeBytes(apartada), nuevos);
      }
      std::filesystem::remove(apartada);
    }
    EXPECT_EQ(FicherosEnCarpeta(), 2u) << NombresEnCarpeta();
  }
}

// A save of another user of the file was cut short after this list was opened: this list's own
// in-place save never writes its copy over that one, which is kept as a list beside the file.
TEST_F(FicheroDatos, AnInPlaceSaveKeepsAnotherSavesPendingCopy) {
  std::filesystem::create_hard_link(fichero, carpeta / "Otro.DAT");
  auto otra = std::make_unique<TObjAvisos>();
  otra->Inicializa(MaxAvisos);
  otra->Carga(fichero);
  avisos->Carga(fichero);
  avisos->Borra(1);
  avisos->Anade(AvisoMarcado(5));
  FijaGanchoGuardado([](TPasoGuardado paso) {
    return paso == TPasoGuardado::Escribir || paso == TPasoGuardado::Restaurar ? 5 : 0;
  });
  EXPECT_NE(Codigo([&] { avisos->Guarda(fichero); }), 0);
  FijaGanchoGuardado(nullptr);
  ASSERT_TRUE(std::filesystem::exists(FicherosDe(fichero).CopiaJunto()));

  otra->Anade(AvisoMarcado(9));
  otra->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), antiguo + Bytes(AvisoMarcado(9)));
  EXPECT_FALSE(std::filesystem::exists(FicherosDe(fichero).CopiaJunto()));
  std::vector<std::string> apartadas;
  for (const auto& e : std::filesystem::directory_iterator(carpeta.Ruta()))
    if (e.path().filename().string().find(".copia-de-seguridad-") != std::string::npos)
      apartadas.push_back(LeeBytes(e.path()));
  EXPECT_EQ(apartadas, std::vector<std::string>{Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5))});
}

// A save whose rewrite and putting back both fail, then the same list saved again: the copy
// the first left holds nothing the second does not write, and goes; nothing is set aside
// that nobody would name.
TEST_F(FicheroDatos, ASaveAfterAFailedOneLeavesNoUnnamedCopyAside) {
  std::filesystem::create_hard_link(fichero, carpeta / "Otro.DAT");
  avisos->Carga(fichero);
  avisos->Borra(1);
  avisos->Anade(AvisoMarcado(5));
  FijaGanchoGuardado([](TPasoGuardado paso) {
    return paso == TPasoGuardado::Escribir || paso == TPasoGuardado::Restaurar ? 5 : 0;
  });
  EXPECT_NE(Codigo([&] { avisos->Guarda(fichero); }), 0);
  FijaGanchoGuardado(nullptr);
  ASSERT_TRUE(std::filesystem::exists(FicherosDe(fichero).CopiaJunto()));
  avisos->Guarda(fichero);
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5)));
  EXPECT_FALSE(std::filesystem::exists(FicherosDe(fichero).CopiaJunto()));
  EXPECT_EQ(FicherosEnCarpeta(), 2u) << NombresEnCarpeta();
}

// Loads that go wrong part of the way: whatever was read is dropped, the list stays barred and
// the file is left as it was.
class CargaInterrumpida : public prueba::TPruebaFichero {
 protected:
  CargaInterrumpida() {
    std::string cinco;
    for (unsigned char s = 1; s <= 5; ++s) cinco += Bytes(AvisoMarcado(s));
    prueba::EscribeBytes(fichero, cinco);
    antiguo = cinco;
  }
  void CompruebaBloqueada(const TApertura& apertura, const char* error) {
    EXPECT_FALSE(apertura.Cargada);
    EXPECT_EQ(apertura.Error, error);
    EXPECT_EQ(lista.NumAvisos(), 0);
    EXPECT_EQ(lista.Rejilla().RowCount(), 1);
    EXPECT_EQ(lista.Inserta(prueba::Aviso(1, 6, 2024)), TNegativa::Bloqueada);
    EXPECT_THROW(lista.Guarda(), TErrorFicheroBloqueado);
    EXPECT_EQ(LeeBytes(fichero), antiguo);
  }
  TListaAvisos lista{[] {
    return TFecha{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};
  }};
};

TEST_F(CargaInterrumpida, AReadThatFailsAfterThreeRecordsLoadsNone) {
  std::vector<std::size_t> leidos;
  FijaGanchoLectura([&](std::size_t k) {
    leidos.push_back(k);
#ifdef _WIN32
    return k == 3 ? 23 : 0;  // ERROR_CRC
#else
    return k == 3 ? EIO : 0;
#endif
  });
  const TApertura apertura = lista.Abre(fichero);
  EXPECT_EQ(leidos, (std::vector<std::size_t>{0, 1, 2, 3}));
#ifdef _WIN32
  CompruebaBloqueada(apertura, "I/O error 23");
#else
  CompruebaBloqueada(apertura, "I/O error 1005");
#endif
}

TEST_F(CargaInterrumpida, AFileThatShrinksDuringTheLoadIsReadBeyondItsEnd) {
  // Another program cuts the file to two records while the third is about to be read.
  FijaGanchoLectura([&](std::size_t k) {
    if (k == 2) std::filesystem::resize_file(fichero, 2 * TamanoAviso);
    return 0;
  });
  const TApertura apertura = lista.Abre(fichero);
  antiguo = antiguo.substr(0, 2 * TamanoAviso);
  CompruebaBloqueada(apertura, "Read beyond end of file");
}

}  // namespace

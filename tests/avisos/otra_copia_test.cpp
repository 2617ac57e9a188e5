// Two copies of the program on one list, and a data file that something else changes while
// the program runs: nothing is written over that the user did not choose to lose.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "avisos/errores.h"
#include "avisos/ficheros_lista.h"
#include "avisos/lista_avisos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::EscribeBytes;
using prueba::LeeBytes;

namespace {

constexpr TFecha Hoy{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};

class OtraCopia : public prueba::TPruebaFichero {
 protected:
  static std::unique_ptr<TListaAvisos> Lista() {
    return std::make_unique<TListaAvisos>([] { return Hoy; });
  }
  // What the second copy may do: look, and nothing else.
  static void SoloConsulta(TListaAvisos& lista) {
    EXPECT_EQ(lista.NumAvisos(), 2);
    EXPECT_EQ(lista.PuedeInsertar(), TNegativa::OtraCopia);
    EXPECT_EQ(lista.Inserta(AvisoMarcado(9)), TNegativa::OtraCopia);
    EXPECT_EQ(lista.PuedeBorrar(1), TNegativa::OtraCopia);
    EXPECT_EQ(lista.Borra(1), TNegativa::OtraCopia);
    try {
      lista.Guarda();
      ADD_FAILURE() << "the second copy saved";
    } catch (const TErrorFicheroBloqueado& error) {
      EXPECT_EQ(error.what(), std::string(TextoOtraCopiaNoGuarda));
    }
  }
};

TEST_F(OtraCopia, ASecondCopyOnTheSameFileOpensItReadOnlyAndSaysSo) {
  auto primera = Lista();
  const TApertura suya = primera->Abre(fichero);
  EXPECT_TRUE(suya.Cargada);
  EXPECT_FALSE(suya.OtraCopia);
  auto segunda = Lista();
  const TApertura mia = segunda->Abre(fichero);
  EXPECT_TRUE(mia.Cargada);
  EXPECT_TRUE(mia.OtraCopia);
  SoloConsulta(*segunda);
  // The first copy goes on as the owner.
  EXPECT_EQ(primera->Borra(1), TNegativa::Ninguna);
  primera->Guarda();
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)));
  // Once it has let go, the next copy owns the list.
  primera.reset();
  EXPECT_FALSE(Lista()->Abre(fichero).OtraCopia);
}

TEST_F(OtraCopia, TheLockIsOnTheFileNotOnTheNameItIsReachedBy) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need privileges on Windows; the Linux build runs this";
#else
  std::filesystem::create_symlink(fichero, carpeta / "Enlace.DAT");
  auto primera = Lista();
  EXPECT_FALSE(primera->Abre(carpeta / "Enlace.DAT").OtraCopia);
  auto segunda = Lista();
  EXPECT_TRUE(segunda->Abre(fichero).OtraCopia);
#endif
}

// A copy run by another user keeps its lock files in its own data folder: it still finds the
// list held, through the data file itself, also after the first copy saved a new file in the
// old one's place.
TEST_F(OtraCopia, ACopyWithAnotherDataFolderStillFindsTheListHeldAfterASave) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows the lock is the user's own lock file alone";
#else
  auto primera = Lista();
  ASSERT_FALSE(primera->Abre(fichero).OtraCopia);
  ASSERT_EQ(primera->Borra(1), TNegativa::Ninguna);
  primera->Guarda();
  prueba::TCarpetaTemporal otroUsuario;
  prueba::FijaEntorno("XDG_DATA_HOME", otroUsuario.Ruta());
  auto segunda = Lista();
  EXPECT_TRUE(segunda->Abre(fichero).OtraCopia);
#endif
}

// The lock is the first thing a start puts in the user's data folder: the folders it makes are
// as private as the ones a first save makes, for the notices go there next.
TEST_F(OtraCopia, TheLockMakesTheUsersDataFolderForItsOwnerOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "folder modes are POSIX's";
#else
  prueba::TCarpetaTemporal casa;
  const auto datos = casa.Ruta() / "share";
  prueba::FijaEntorno("XDG_DATA_HOME", datos);
  auto lista = Lista();
  ASSERT_FALSE(lista->Abre(fichero).OtraCopia);
  for (const auto& hecha : {datos, datos / "ostrel"}) {
    ASSERT_TRUE(std::filesystem::is_directory(hecha)) << hecha;
    EXPECT_EQ(std::filesystem::status(hecha).permissions(), std::filesystem::perms::owner_all)
        << hecha;
  }
#endif
}

// The lock file goes when its owner lets go; on Windows it lies beside the data file where
// that folder can be written, so that a portable copy leaves no lock in the user's folder of
// each machine it runs on.
TEST_F(OtraCopia, TheLockFileGoesWithItsOwnerAndAPortableCopyLeavesNothingBehind) {
#ifdef _WIN32
  const std::filesystem::path cerrojo = carpeta / "Ostrel.DAT.cerrojo";
#else
  const std::filesystem::path cerrojo = FicherosDe(fichero).Cerrojo();
#endif
  auto primera = Lista();
  ASSERT_FALSE(primera->Abre(fichero).OtraCopia);
  EXPECT_TRUE(std::filesystem::exists(cerrojo));
#ifdef _WIN32
  std::error_code ninguna;
  for (const auto& e : std::filesystem::directory_iterator(usuario / "Ostrel", ninguna))
    EXPECT_NE(e.path().extension(), ".cerrojo") << e.path();
#endif
  EXPECT_TRUE(Lista()->Abre(fichero).OtraCopia);
  primera.reset();
  EXPECT_FALSE(std::filesystem::exists(cerrojo));
  auto segunda = Lista();
  EXPECT_FALSE(segunda->Abre(fichero).OtraCopia);
  EXPECT_TRUE(Lista()->Abre(fichero).OtraCopia);
}

#ifdef _WIN32
// The driver as Windows names it: a build path of Wine's host comes through its Z: drive.
std::wstring ProgramaLista() {
  std::wstring ruta = std::filesystem::path(OSTREL_LISTA_PRUEBA).wstring();
  if (!ruta.empty() && ruta[0] == L'/') ruta = L"Z:" + ruta;
  for (auto& c : ruta)
    if (c == L'/') c = L'\\';
  return ruta;
}
#endif

// On Windows too, a copy in another process holds the lock beside the data, and the lock file
// goes when that process ends.
TEST_F(OtraCopia, APortableCopysLockIsSeenByAnotherProcessAndGoesWithIt) {
#ifndef _WIN32
  GTEST_SKIP() << "the Cerrojo cases show this on POSIX with processes of their own";
#else
  const std::filesystem::path cerrojo = carpeta / "Ostrel.DAT.cerrojo";
  const std::filesystem::path salida = carpeta / "salida.txt";
  // Through the command interpreter, which takes the outer quotes away.
  const std::wstring orden = L"\"\"" + ProgramaLista() + L"\" \"" + fichero.wstring() +
                             L"\" espera > \"" + salida.wstring() + L"\"\"";
  FILE* otra = ::_wpopen(orden.c_str(), L"w");
  ASSERT_NE(otra, nullptr);
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (LeeBytes(salida).find("esperando") == std::string::npos &&
         std::chrono::steady_clock::now() < hasta)
    std::this_thread::yield();
  ASSERT_NE(LeeBytes(salida).find("otra_copia=0"), std::string::npos) << LeeBytes(salida);
  EXPECT_TRUE(std::filesystem::exists(cerrojo));
  EXPECT_TRUE(Lista()->Abre(fichero).OtraCopia);
  EXPECT_EQ(::_pclose(otra), 0);  // its input ends: it lets go of the list and ends
  EXPECT_FALSE(std::filesystem::exists(cerrojo));
  EXPECT_FALSE(Lista()->Abre(fichero).OtraCopia);
#endif
}

// Two real processes: the first holds the list; the second is told; the first dies without a
// word, and its lock goes with it (the lock file stays on disk, holding nothing).
TEST_F(OtraCopia, TwoProcessesOnOneFileAndALockLeftByADeadProcess) {
#ifdef _WIN32
  GTEST_SKIP() << "needs fork; the lock itself is shown by the other cases under Wine";
#else
  int aviso[2];
  ASSERT_EQ(::pipe(aviso), 0);
  const pid_t primera = ::fork();
  if (primera == 0) {
    ::close(aviso[0]);
    auto propia = Lista();
    const char abierta = propia->Abre(fichero).OtraCopia ? 'n' : 's';
    if (::write(aviso[1], &abierta, 1) != 1) ::_exit(1);
    ::pause();  // holds the list until killed
    ::_exit(0);
  }
  ::close(aviso[1]);
  pollfd espera{aviso[0], POLLIN, 0};
  ASSERT_EQ(::poll(&espera, 1, 20000), 1) << "the first copy never opened the list";
  char abierta = 0;
  ASSERT_EQ(::read(aviso[0], &abierta, 1), 1);
  ASSERT_EQ(abierta, 's');

  auto segunda = Lista();
  EXPECT_TRUE(segunda->Abre(fichero).OtraCopia);
  SoloConsulta(*segunda);
  EXPECT_EQ(LeeBytes(fichero), antiguo);

  ::kill(primera, SIGKILL);
  int estado = 0;
  ASSERT_EQ(::waitpid(primera, &estado, 0), primera);
  EXPECT_TRUE(std::filesystem::exists(FicherosDe(fichero).Cerrojo()));
  auto tercera = Lista();
  EXPECT_FALSE(tercera->Abre(fichero).OtraCopia);
  EXPECT_EQ(tercera->Borra(1), TNegativa::Ninguna);
  tercera->Guarda();
  EXPECT_EQ(LeeBytes(fichero), Bytes(AvisoMarcado(2)));
  ::close(aviso[0]);
#endif
}

// At a save, the file is compared with what was loaded: only another content counts.
TEST_F(OtraCopia, AChangeBehindTheProgramsBackIsSeenBeforeASave) {
  struct {
    const char* caso;
    std::string otro;  // the file as something else left it; "-" removes it
    bool cambiado;
  } casos[] = {
      {"same size, other bytes", Bytes(AvisoMarcado(7)) + Bytes(AvisoMarcado(2)), true},
      {"one more notice", antiguo + Bytes(AvisoMarcado(7)), true},
      {"emptied", "", true},
      {"the same bytes written again", antiguo, false},
      {"removed", "-", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EscribeBytes(fichero, antiguo);
    auto lista = Lista();
    lista->Abre(fichero);
    EXPECT_FALSE(lista->CambiadoFuera());
    ASSERT_EQ(lista->Borra(1), TNegativa::Ninguna);
    if (caso.otro == "-")
      std::filesystem::remove(fichero);
    else
      EscribeBytes(fichero, caso.otro);
    EXPECT_EQ(lista->CambiadoFuera(), caso.cambiado);
    // What the list itself saved is no change.
    lista->Guarda();
    EXPECT_FALSE(lista->CambiadoFuera());
  }
}

TEST_F(OtraCopia, AFileCreatedWhereThereWasNoneIsAChange) {
  std::filesystem::remove(fichero);
  auto lista = Lista();
  lista->Abre(fichero);
  EXPECT_FALSE(lista->CambiadoFuera());
  EscribeBytes(fichero, antiguo);
  EXPECT_TRUE(lista->CambiadoFuera());
}

}  // namespace

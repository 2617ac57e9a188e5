// A list this user may read but not write: shown read-only with the reason, never saved over.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "proceso.h"
#endif

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "avisos/errores.h"
#include "avisos/lista_avisos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;

namespace {

namespace fs = std::filesystem;

constexpr TFecha Hoy{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};

#ifdef _WIN32
constexpr TSinEscritura PorPermisos = TSinEscritura::Atributo;
#else
constexpr TSinEscritura PorPermisos = TSinEscritura::Permisos;
#endif

// Opens the list at fichero as the program does and checks that it shows the two notices,
// read-only for `porque`, refusing every change and the save: 0, or which check failed.
int AbreSoloLectura(const fs::path& fichero, TSinEscritura porque) {
  const std::string antes = prueba::LeeBytes(fichero);
  auto lista = std::make_unique<TListaAvisos>([] { return Hoy; });
  const TApertura apertura = lista->Abre(fichero);
  if (!apertura.Cargada) {
    std::fprintf(stderr, "not loaded: %s\n", apertura.Error.c_str());
    return 1;
  }
  if (!apertura.SoloLectura || apertura.PorQueSoloLectura != porque) return 2;
  if (apertura.OtraCopia || apertura.OtroPrograma) return 3;
  if (lista->NumAvisos() != 2 || lista->Rejilla().RowCount() != 3) return 4;
  if (lista->PuedeInsertar() != TNegativa::SoloLectura) return 5;
  if (lista->Inserta(prueba::AvisoMarcado(9)) != TNegativa::SoloLectura) return 6;
  if (lista->PuedeBorrar(1) != TNegativa::SoloLectura) return 7;
  if (lista->Borra(1) != TNegativa::SoloLectura) return 8;
  if (lista->PuedeModificar(2) != TNegativa::SoloLectura) return 9;
  if (lista->NecesitaGuardar()) return 10;
  try {
    lista->Guarda();
    return 11;
  } catch (const TErrorEntradaSalida& error) {
    if (error.Codigo() != 5) return 12;
  }
  if (prueba::LeeBytes(fichero) != antes) return 13;
  return 0;
}

class SoloLectura : public prueba::TPruebaFichero {};

// The file's own rights (Windows: its read-only attribute) bind root too: the case runs in
// this process and again as an ordinary user.
TEST_F(SoloLectura, AReadOnlyDataFileOpensReadOnlyAndSaysWhy) {
  prueba::QuitaPermisoEscritura(fichero);
#ifdef _WIN32
  if (prueba::SeAbreParaEscribir(fichero)) GTEST_SKIP() << prueba::SoloLecturaSinEfecto;
#endif
  EXPECT_EQ(AbreSoloLectura(fichero, PorPermisos), 0) << "in this process";
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] { return AbreSoloLectura(fichero, PorPermisos); }),
            0)
      << "as an ordinary user";
  EXPECT_EQ(prueba::LeeBytes(fichero), antiguo);
  EXPECT_EQ(FicherosEnCarpeta(), 1u) << NombresEnCarpeta();
}

TEST_F(SoloLectura, TextSaysTheFileAndWhy) {
  const std::string texto = TextoSoloLecturaAbierta(fichero, PorPermisos);
  const std::u8string ruta = fichero.u8string();
  EXPECT_NE(texto.find(std::string(ruta.begin(), ruta.end())), std::string::npos) << texto;
  EXPECT_NE(texto.find("se puede leer pero no escribir"), std::string::npos) << texto;
  EXPECT_NE(texto.find("solo para consultar"), std::string::npos) << texto;
}

#ifndef _WIN32
// The user's own file (0444) in his own folder (0555), opened by that user: his rights say
// no, whoever owns what.
TEST_F(SoloLectura, AnOrdinaryUsersOwnReadOnlyFileInAReadOnlyFolderOpensReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  prueba::TCarpetaTemporal raiz;
  ASSERT_EQ(::chmod(raiz.Ruta().c_str(), 0755), 0);
  const fs::path suya = raiz / "suya";
  const fs::path datos = suya / "Ostrel.DAT";
  const fs::path propia = raiz / "datos-usuario";
  fs::create_directories(suya);
  fs::create_directories(propia);
  prueba::EscribeBytes(datos, antiguo);
  for (const fs::path& ruta : {suya, datos, propia})
    ASSERT_EQ(::chown(ruta.c_str(), prueba::UsuarioSinPrivilegios, prueba::UsuarioSinPrivilegios),
              0);
  ASSERT_EQ(::chmod(datos.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(suya.c_str(), 0555), 0);
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              prueba::FijaEntorno("XDG_DATA_HOME", propia);
              return AbreSoloLectura(datos, TSinEscritura::Permisos);
            }),
            0);
  EXPECT_EQ(prueba::LeeBytes(datos), antiguo);
  ASSERT_EQ(::chmod(suya.c_str(), 0755), 0);
}

// The folder of the list bind-mounted read-only over itself (mount --bind, then
// mount -o remount,ro,bind), in a mount namespace of the child's own: root is refused too.
TEST_F(SoloLectura, AListOnAReadOnlyMountOpensReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    int codigo = 98;
    try {
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ::_exit(77);
      const char* ruta = carpeta.Ruta().c_str();
      if (::mount(ruta, ruta, nullptr, MS_BIND, nullptr) != 0 ||
          ::mount(nullptr, ruta, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        ::_exit(78);
      codigo = AbreSoloLectura(fichero, TSinEscritura::Disco);
    } catch (...) {
    }
    ::_exit(codigo);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  if (WEXITSTATUS(estado) == 77 || WEXITSTATUS(estado) == 78)
    GTEST_SKIP() << "no private mount namespace or read-only bind mounts here";
  EXPECT_EQ(WEXITSTATUS(estado), 0);
  EXPECT_EQ(prueba::LeeBytes(fichero), antiguo);
  EXPECT_EQ(FicherosEnCarpeta(), 1u) << NombresEnCarpeta();
}
#endif

}  // namespace

// The list's lock against real processes: another program's lock on the data file is not
// another copy of Ostrel and is named; another copy in another process, run by another user,
// still is one; a lock file goes when its owner ends, also when a copy starts at that moment.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "avisos/errores.h"
#include "avisos/ficheros_lista.h"
#include "avisos/lista_avisos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "otro_programa.h"
#include "proceso.h"
#include "prueba_fichero.h"

using namespace ostrel;
namespace fs = std::filesystem;

namespace {

constexpr TFecha Hoy{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};

class Cerrojo : public prueba::TPruebaFichero {
 protected:
  static std::unique_ptr<TListaAvisos> Lista() {
    return std::make_unique<TListaAvisos>([] { return Hoy; });
  }
  fs::path CarpetaCerrojos() const { return usuario / "ostrel"; }
  std::size_t Cerrojos() const {
    std::size_t n = 0;
    std::error_code ninguno;
    for (const auto& e : fs::directory_iterator(CarpetaCerrojos(), ninguno))
      if (e.path().extension() == ".cerrojo") ++n;
    return n;
  }
};

TEST_F(Cerrojo, AnotherProgramsLockIsToldApartFromAnotherCopyAndNamed) {
  struct {
    const char* caso;
    prueba::TOtroPrograma::TForma forma;
  } casos[] = {{"lockf", prueba::TOtroPrograma::TForma::Lockf},
               {"a read lock", prueba::TOtroPrograma::TForma::LecturaFcntl},
               {"an open file's lock", prueba::TOtroPrograma::TForma::DescripcionAbierta}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    prueba::TOtroPrograma otro(fichero, caso.forma);
    auto lista = Lista();
    const TApertura apertura = lista->Abre(fichero);
    EXPECT_TRUE(apertura.Cargada);
    EXPECT_FALSE(apertura.OtraCopia);
    EXPECT_TRUE(apertura.OtroPrograma);
    EXPECT_EQ(apertura.ProgramaQueBloquea, "\"cat\", proceso " + std::to_string(otro.Pid()));
    const std::string texto =
        TextoOtroProgramaBloquea(lista->FicheroDatos(), apertura.ProgramaQueBloquea);
    EXPECT_NE(texto.find("no es Ostrel (\"cat\", proceso " + std::to_string(otro.Pid()) + ")"),
              std::string::npos)
        << texto;
    EXPECT_EQ(texto.find("Otra copia de Ostrel"), std::string::npos) << texto;
    // The other program's lock is kept to: this copy only shows the list.
    EXPECT_EQ(lista->NumAvisos(), 2);
    EXPECT_EQ(lista->PuedeInsertar(), TNegativa::OtroPrograma);
    EXPECT_EQ(lista->Borra(1), TNegativa::OtroPrograma);
    try {
      lista->Guarda();
      ADD_FAILURE() << "saved over another program's lock";
    } catch (const TErrorFicheroBloqueado& error) {
      EXPECT_EQ(error.what(), std::string(TextoOtroProgramaNoGuarda));
    }
    EXPECT_EQ(prueba::LeeBytes(fichero), antiguo);
    // Once it has ended, the list is this copy's.
    otro.Termina();
    lista.reset();
    auto despues = Lista();
    const TApertura libre = despues->Abre(fichero);
    EXPECT_FALSE(libre.OtraCopia);
    EXPECT_FALSE(libre.OtroPrograma);
  }
}

// flock(2) locks and record locks do not meet on a local file system: such a lock holds
// nothing of ours.
TEST_F(Cerrojo, AWholeFileFlockIsNoLockOnTheList) {
  prueba::TOtroPrograma otro(fichero, prueba::TOtroPrograma::TForma::Flock);
  auto lista = Lista();
  const TApertura apertura = lista->Abre(fichero);
  EXPECT_FALSE(apertura.OtraCopia);
  EXPECT_FALSE(apertura.OtroPrograma);
  EXPECT_EQ(lista->Borra(1), TNegativa::Ninguna);
}

// A copy in another process, of another user with a data folder of its own, holds the list:
// this one is told it is another copy, not another program.
TEST_F(Cerrojo, ACopyOfAnotherUserInAnotherProcessIsAnotherCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the other copy as another user";
  ::chmod(fichero.c_str(), 0666);
  prueba::TOrden orden;
  orden.Argumentos = {prueba::ProgramaLista().string(), fichero.string(), "espera"};
  orden.Entorno = {{"XDG_DATA_HOME", (carpeta / "otro-usuario").string()}};
  orden.Usuario = prueba::UsuarioSinPrivilegios;
  prueba::TProceso otra(orden);
  ASSERT_TRUE(otra.EsperaSalida("otra_copia=0 otro_programa=0")) << otra.Termina().Errores;
  ASSERT_TRUE(otra.EsperaSalida("esperando"));
  auto lista = Lista();
  const TApertura apertura = lista->Abre(fichero);
  EXPECT_TRUE(apertura.OtraCopia);
  EXPECT_FALSE(apertura.OtroPrograma);
  EXPECT_EQ(otra.Termina().Codigo, 0);
}

TEST_F(Cerrojo, ALockFileIsRemovedWhenItsOwnerEnds) {
  // One list after another, as a user opens the files of several folders over the years.
  for (int i = 0; i < 5; ++i) {
    const fs::path otro = carpeta / ("Lista" + std::to_string(i) + ".DAT");
    auto lista = Lista();
    ASSERT_FALSE(lista->Abre(otro).OtraCopia);
    EXPECT_TRUE(fs::exists(FicherosDe(otro).Cerrojo()));
    EXPECT_EQ(Cerrojos(), 1u);
  }
  EXPECT_EQ(Cerrojos(), 0u);
}

// A copy that opened the lock file just before its owner removed it, and locks it just after:
// it finds that the path now names another file (a third copy's), and is told the truth.
// No data file yet: the lock file alone tells the copies apart.
TEST_F(Cerrojo, ACopyStartingAsTheOwnerEndsNeverOwnsTheListWithAThirdOne) {
  fs::remove(fichero);
  const fs::path cerrojo = FicherosDe(fichero).Cerrojo();
  prueba::TOrden orden;
  orden.Argumentos = {prueba::ProgramaLista().string(), fichero.string(), "espera"};
  orden.Entorno = {{"XDG_DATA_HOME", usuario.Ruta().string()}};
  auto primera = std::make_unique<prueba::TProceso>(orden);
  ASSERT_TRUE(primera->EsperaSalida("esperando"));

  // The second copy stops at its first lock call on the lock file, which it has opened.
  prueba::TOrden parada = orden;
  parada.Argumentos.pop_back();
  const auto falla = prueba::EntornoFalla({"fcntl", "", 1, cerrojo.string(), false, true});
  parada.Entorno.insert(parada.Entorno.end(), falla.begin(), falla.end());
  prueba::TProceso segunda(parada);
  ASSERT_TRUE(segunda.EsperaParado()) << segunda.Termina().Salida;

  // The owner ends and removes the lock file; a third copy takes the list with a new one.
  EXPECT_EQ(primera->Termina().Codigo, 0);
  primera.reset();
  EXPECT_FALSE(fs::exists(cerrojo));
  auto tercera = Lista();
  ASSERT_FALSE(tercera->Abre(fichero).OtraCopia);

  segunda.Continua();
  const auto resultado = segunda.Termina();
  EXPECT_NE(resultado.Salida.find("otra_copia=1"), std::string::npos) << resultado.Salida;
}

}  // namespace

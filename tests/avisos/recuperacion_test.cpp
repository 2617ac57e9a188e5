// The changes not saved yet: kept on disk at each accepted change, proven whole, offered only
// for their own data file, gone once saved or refused.

#include "avisos/recuperacion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avisos/lista_avisos.h"
#include "carpeta_temporal.h"
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#endif

using namespace ostrel;
using namespace std::chrono;
using prueba::Aviso;
using prueba::Bytes;
using prueba::LeeBytes;

namespace {

constexpr TFecha Dia20{year{2024}, March, day{20}};

// Any byte lost, added or changed and the recovery does not count.
TEST(RecuperacionProbada, ItCountsOnlyWholeAndUnchanged) {
  const TRecuperacion recuperacion{
      "/casa/Ostrel.DAT", {true, 524, 0, 77}, {prueba::AvisoMarcado(1), prueba::AvisoMarcado(2)}};
  const std::string bytes = EmpaquetaRecuperacion(recuperacion);
  const auto leida = DesempaquetaRecuperacion(bytes);
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->Fichero, recuperacion.Fichero);
  EXPECT_EQ(leida->Base, recuperacion.Base);
  ASSERT_EQ(leida->Avisos.size(), 2u);
  EXPECT_EQ(Bytes(leida->Avisos[1]), Bytes(recuperacion.Avisos[1]));
  for (const std::size_t largo : {std::size_t{0}, std::size_t{8}, std::size_t{71}, std::size_t{72},
                                  bytes.size() - 262, bytes.size() - 1})
    EXPECT_FALSE(DesempaquetaRecuperacion(bytes.substr(0, largo))) << largo;
  for (const std::size_t sitio : {std::size_t{0}, std::size_t{9}, std::size_t{30}, std::size_t{70},
                                  std::size_t{75}, std::size_t{200}, bytes.size() - 1}) {
    std::string cambiada = bytes;
    cambiada[sitio] = static_cast<char>(cambiada[sitio] ^ 1);
    EXPECT_FALSE(DesempaquetaRecuperacion(cambiada)) << sitio;
  }
  EXPECT_FALSE(DesempaquetaRecuperacion(bytes + "x"));
}

class Recuperacion : public ::testing::Test {
 protected:
  TFecha hoy = Dia20;
  TReloj reloj = [this] { return hoy; };
  prueba::TCarpetaTemporal carpeta;
  std::filesystem::path fichero = carpeta / "Ostrel.DAT";
  const TAviso A = Aviso(1, 6, 2024, 5, false, 0, 0, "Primero");
  const TAviso B = Aviso(2, 6, 2024, 5, false, 0, 0, "Segundo");
  const TAviso N = Aviso(3, 6, 2024, 5, false, 0, 0, "Nuevo");

  // A run that changed the list and never saved it: insert, change, delete.
  void RunSinGuardar() {
    if (!std::filesystem::exists(fichero)) prueba::EscribeBytes(fichero, Bytes(A) + Bytes(B));
    TListaAvisos lista(reloj);
    ASSERT_TRUE(lista.Abre(fichero).Cargada);
    lista.Inserta(N);
    lista.Modifica(1, Aviso(1, 6, 2024, 5, false, 0, 0, "Cambiado"));
    lista.Borra(2);
  }
  std::string Cambiada() const {
    return Bytes(Aviso(1, 6, 2024, 5, false, 0, 0, "Cambiado")) + Bytes(N);
  }
};

// Each change is on disk as it is accepted; the next start offers it, and saving it puts it in
// the data file and removes the recovery.
TEST_F(Recuperacion, AcceptedChangesAreOfferedAtTheNextStartAndGoOnceSaved) {
  RunSinGuardar();
  EXPECT_EQ(LeeBytes(fichero), Bytes(A) + Bytes(B)) << "nothing saved";
  const std::filesystem::path ruta = RutaRecuperacion(fichero);
  ASSERT_TRUE(std::filesystem::exists(ruta));
#ifndef _WIN32
  struct stat datos {};
  ASSERT_EQ(::stat(ruta.c_str(), &datos), 0);
  EXPECT_EQ(datos.st_mode & 0777, 0600u) << "this user's only";
#endif
  TListaAvisos lista(reloj);
  const TApertura apertura = lista.Abre(fichero);
  ASSERT_TRUE(apertura.Recuperable);
  EXPECT_EQ(*apertura.Recuperable, 2);
  EXPECT_EQ(lista.NumAvisos(), 2) << "nothing applied before the user says so";
  lista.Recupera();
  EXPECT_TRUE(lista.NecesitaGuardar());
  EXPECT_EQ(lista.Rejilla().Texto(3, 2), "Nuevo");
  EXPECT_FALSE(lista.CambiadoFuera());
  lista.Guarda();
  EXPECT_EQ(LeeBytes(fichero), Cambiada());
  EXPECT_FALSE(std::filesystem::exists(ruta));
}

// A change that cannot be kept for a recovery (here a folder with something in it stands at its
// name) is said once, naming the file; the change itself stays and is saved as ever.
TEST_F(Recuperacion, AChangeThatCannotBeKeptIsSaidOnce) {
  prueba::EscribeBytes(fichero, Bytes(A) + Bytes(B));
  const std::filesystem::path ruta = RutaRecuperacion(fichero);
  std::filesystem::create_directories(ruta / "algo");
  TListaAvisos lista(reloj);
  ASSERT_TRUE(lista.Abre(fichero).Cargada);
  EXPECT_EQ(lista.CambiosSinApuntar(), "") << "nothing changed yet";
  lista.Inserta(N);
  const std::string dicho = lista.CambiosSinApuntar();
  EXPECT_NE(dicho.find("no se han podido apuntar"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find(ruta.filename().string()), std::string::npos) << dicho;
  lista.Borra(1);
  EXPECT_EQ(lista.CambiosSinApuntar(), "") << "said once a run";
  lista.Guarda();
  EXPECT_EQ(LeeBytes(fichero), Bytes(B) + Bytes(N));
}

// Refused at the start, or thrown away at the close question: gone for good.
TEST_F(Recuperacion, RefusedChangesAreNeverOfferedAgain) {
  RunSinGuardar();
  {
    TListaAvisos lista(reloj);
    ASSERT_TRUE(lista.Abre(fichero).Recuperable);
    lista.OlvidaCambios();
  }
  TListaAvisos lista(reloj);
  EXPECT_FALSE(lista.Abre(fichero).Recuperable);
  EXPECT_FALSE(std::filesystem::exists(RutaRecuperacion(fichero)));
}

// The data file changed after the changes were made: recovered, the save's own check sees it.
TEST_F(Recuperacion, OverAFileChangedMeanwhileTheSaveSeesTheChange) {
  RunSinGuardar();
  prueba::EscribeBytes(fichero, Bytes(B));
  TListaAvisos lista(reloj);
  ASSERT_TRUE(lista.Abre(fichero).Recuperable);
  lista.Recupera();
  EXPECT_TRUE(lista.CambiadoFuera());
}

// A save that got there but whose removal did not: the file holds the changes, nothing to offer.
TEST_F(Recuperacion, ARecoveryTheFileAlreadyHoldsIsRemoved) {
  RunSinGuardar();
  prueba::EscribeBytes(fichero, Cambiada());
  TListaAvisos lista(reloj);
  EXPECT_FALSE(lista.Abre(fichero).Recuperable);
  EXPECT_FALSE(std::filesystem::exists(RutaRecuperacion(fichero)));
}

// Another data file's recovery, renamed into this one's place, is not this file's.
TEST_F(Recuperacion, AnotherFilesRecoveryIsNotApplied) {
  const std::filesystem::path otro = carpeta / "Otro.DAT";
  {
    TListaAvisos lista(reloj);
    lista.Abre(otro);
    lista.Inserta(N);
  }
  RunSinGuardar();
  std::filesystem::rename(RutaRecuperacion(otro), RutaRecuperacion(fichero));
  TListaAvisos lista(reloj);
  EXPECT_FALSE(lista.Abre(fichero).Recuperable);
}

#ifndef _WIN32
// A link put where the recovery goes is never followed: not read, and written over as a name.
TEST_F(Recuperacion, ALinkInItsPlaceIsNeverFollowed) {
  const std::filesystem::path ruta = RutaRecuperacion(fichero);
  RunSinGuardar();
  const std::filesystem::path fuera = carpeta / "fuera";
  std::filesystem::rename(ruta, fuera);
  std::filesystem::create_symlink(fuera, ruta);
  {
    TListaAvisos lista(reloj);
    EXPECT_FALSE(lista.Abre(fichero).Recuperable);
    lista.Inserta(N);
  }
  EXPECT_FALSE(std::filesystem::is_symlink(ruta));
  EXPECT_TRUE(std::filesystem::is_regular_file(ruta));
  EXPECT_TRUE(DesempaquetaRecuperacion(LeeBytes(fuera))) << "the link's target is untouched";
}

// Another user's recovery at this user's name is never offered, nor one others may change.
TEST_F(Recuperacion, ARecoveryOnlyThisUserCouldWriteIsOffered) {
  RunSinGuardar();
  const std::filesystem::path ruta = RutaRecuperacion(fichero);
  for (const auto& cambio :
       {std::function<int()>([&] { return ::chown(ruta.c_str(), 65534, 65534); }),
        std::function<int()>([&] { return ::chmod(ruta.c_str(), 0620); })}) {
    ASSERT_EQ(cambio(), 0);
    TListaAvisos lista(reloj);
    EXPECT_FALSE(lista.Abre(fichero).Recuperable);
    ASSERT_EQ(::chown(ruta.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(::chmod(ruta.c_str(), 0600), 0);
  }
  TListaAvisos lista(reloj);
  EXPECT_TRUE(lista.Abre(fichero).Recuperable);
}
#endif

// The listing tool and a copy that only looks keep nothing and offer nothing.
TEST_F(Recuperacion, AListOpenedOnlyToLookKeepsNothing) {
  {
    TListaAvisos lista(reloj);
    lista.Abre(fichero, TModoLectura::SoloLectura);
    lista.Inserta(N);
  }
  EXPECT_FALSE(std::filesystem::exists(RutaRecuperacion(fichero)));
  RunSinGuardar();
  TListaAvisos lista(reloj);
  EXPECT_FALSE(lista.Abre(fichero, TModoLectura::SoloLectura).Recuperable);
}

}  // namespace

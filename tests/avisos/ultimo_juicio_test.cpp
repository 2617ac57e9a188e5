// The last judged day: a clock set wrong once, a start that dies before the user saw the
// report, what else may stand at its name, and a portable list used on two machines.

#include "avisos/ultimo_juicio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/lista_avisos.h"
#include "carpeta_temporal.h"

#ifndef _WIN32
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apoyo/proceso.h"
#endif

using namespace std::chrono;
using namespace ostrel;
namespace fs = std::filesystem;

namespace {

constexpr TFecha F(int a, unsigned m, unsigned d) { return year{a} / month{m} / day{d}; }

// A portable list (beside its program, away from the per-user folder) holding one notice due
// from 18/03/2027 to 20/03/2027.
class UltimoJuicio : public ::testing::Test {
 protected:
  UltimoJuicio() {
    prueba::FijaEntorno("XDG_DATA_HOME", maquina.Ruta());
    prueba::FijaEntorno("LOCALAPPDATA", maquina.Ruta());
    prueba::EscribeBytes(fichero,
                         prueba::Bytes(prueba::Aviso(20, 3, 2027, 3, false, 0, 0, "Cita")));
  }
  // A start of the program on that day whose user saw what it said.
  TApertura Arranca(TFecha dia) {
    TListaAvisos lista([dia] { return dia; });
    TApertura apertura = lista.Abre(fichero);
    EXPECT_EQ(lista.JuicioVisto(), "");
    return apertura;
  }
  std::size_t Perdidos(TFecha dia) { return Arranca(dia).Perdidos.Total; }
  fs::path Dia() const { return FicherosDe(fichero).UltimoJuicio(); }

  prueba::TCarpetaTemporal carpeta, maquina;
  const fs::path fichero = carpeta / "Ostrel.DAT";
};

TEST(LeeDiaJuzgado, OnlyOneWholeDay) {
  EXPECT_EQ(LeeDiaJuzgado("2027-03-01\n"), F(2027, 3, 1));
  EXPECT_EQ(LeeDiaJuzgado("9999-12-31\n"), F(9999, 12, 31));
  for (const char* texto : {"", "2027-03-01", "2027-02-29\n", "0000-01-01\n", "2027-3-01\n\n",
                            "2027-03-01\r\n", "+027-03-01\n", "2027-03-01\n2027-03-02\n"})
    EXPECT_EQ(LeeDiaJuzgado(texto), std::nullopt) << texto;
}

TEST(InicioPerdidos, ADayAfterTodayIsNoStart) {
  EXPECT_EQ(InicioPerdidos(F(2027, 3, 1), F(2027, 3, 2)), F(2027, 3, 1));
  EXPECT_EQ(InicioPerdidos(F(2027, 3, 2), F(2027, 3, 2)), F(2027, 3, 2));
  EXPECT_EQ(InicioPerdidos(F(2031, 3, 1), F(2027, 3, 2)), std::nullopt);
  EXPECT_EQ(InicioPerdidos(std::nullopt, F(2027, 3, 2)), std::nullopt);
}

// One start with the clock years ahead: the starts with the right clock that follow tell what
// they would have told without it, the program and the login check alike.
TEST_F(UltimoJuicio, OneStartWithTheClockYearsAheadSilencesNothingAfter) {
  Arranca(F(2027, 3, 1));
  Arranca(F(2031, 3, 1));
  EXPECT_EQ(Perdidos(F(2027, 3, 2)), 0u);
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 3, 2)) << "the wrong day stayed";
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 3, 25)));
  const TApertura apertura = Arranca(F(2027, 3, 25));
  ASSERT_EQ(apertura.Perdidos.Total, 1u);
  EXPECT_EQ(apertura.Perdidos.Primeros[0].Fecha, F(2027, 3, 20));
}

TEST_F(UltimoJuicio, TheLastDayOfTheCalendarInTheFileIsAWrongClock) {
  prueba::EscribeBytes(Dia(), "9999-12-31\n");
  EXPECT_EQ(Perdidos(F(2027, 3, 1)), 0u);
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 3, 1));
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 3, 25)));
  EXPECT_EQ(Perdidos(F(2027, 3, 25)), 1u);
}

// A start that dies (a crash, a logout) with the report unanswered: the next start tells it.
TEST_F(UltimoJuicio, AStartThatEndsBeforeTheUserSawTheReportLeavesItForTheNext) {
  Arranca(F(2027, 3, 1));
  {
    TListaAvisos lista([] { return F(2027, 3, 25); });
    EXPECT_EQ(lista.Abre(fichero).Perdidos.Total, 1u);
  }
  EXPECT_EQ(LeeUltimoJuicio(fichero), F(2027, 3, 1));
  EXPECT_TRUE(HayQueAvisar(fichero, F(2027, 3, 25)));
  EXPECT_EQ(Perdidos(F(2027, 3, 25)), 1u) << "used up unseen";
  EXPECT_EQ(Perdidos(F(2027, 3, 25)), 0u) << "told twice";
}

// A portable list on a stick, used on two machines (two per-user folders): what one showed is
// not missed on the other, and neither machine keeps the day.
TEST_F(UltimoJuicio, APortableListsDayTravelsWithIt) {
  prueba::TCarpetaTemporal otraMaquina;
  Arranca(F(2027, 3, 1));
  prueba::FijaEntorno("XDG_DATA_HOME", otraMaquina.Ruta());
  prueba::FijaEntorno("LOCALAPPDATA", otraMaquina.Ruta());
  EXPECT_EQ(Arranca(F(2027, 3, 19)).EnLimite, 1u);  // shown due there
  prueba::FijaEntorno("XDG_DATA_HOME", maquina.Ruta());
  prueba::FijaEntorno("LOCALAPPDATA", maquina.Ruta());
  EXPECT_FALSE(HayQueAvisar(fichero, F(2027, 3, 25)));
  EXPECT_EQ(Perdidos(F(2027, 3, 25)), 0u) << "reported what the other machine showed";
  for (const fs::path& carpetaMaquina : {maquina.Ruta(), otraMaquina.Ruta()})
    for (const auto& entrada : fs::recursive_directory_iterator(carpetaMaquina))
      EXPECT_EQ(entrada.path().string().find("juzgado"), std::string::npos) << entrada.path();
  EXPECT_EQ(Dia().parent_path(), carpeta.Ruta());
}

#ifndef _WIN32

// Runs cuerpo in a child, killed at the deadline: -2 when it had to be.
int EnHijoConPlazo(const std::function<int()>& cuerpo) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    int codigo = 98;
    try {
      codigo = cuerpo();
    } catch (...) {
    }
    ::_exit(codigo);
  }
  const auto plazo = steady_clock::now() + seconds(20);
  int estado = 0;
  while (::waitpid(hijo, &estado, WNOHANG) == 0) {
    if (steady_clock::now() > plazo) {
      ::kill(hijo, SIGKILL);
      ::waitpid(hijo, &estado, 0);
      return -2;
    }
    ::usleep(10000);
  }
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// What else may stand at the day's name: never waited on, never followed, never trusted; the
// day replaces it, and what cannot be replaced is said.
TEST_F(UltimoJuicio, WhatIsNotTheUsersRegularFileAtTheNameIsReplacedOrSaid) {
  const fs::path otroDia = carpeta / "otro-dia";
  const struct {
    const char* caso;
    std::function<void(const fs::path&)> pon;
    bool sustituible;
  } casos[] = {
      {"a FIFO", [](const fs::path& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); }, true},
      {"an empty folder", [](const fs::path& r) { fs::create_directory(r); }, true},
      {"a link to another day",
       [&](const fs::path& r) {
         prueba::EscribeBytes(otroDia, "2000-01-01\n");
         fs::create_symlink(otroDia, r);
       },
       true},
      {"another user's file",
       [](const fs::path& r) {
         prueba::EscribeBytes(r, "2000-01-01\n");
         ASSERT_EQ(::chown(r.c_str(), prueba::UsuarioSinPrivilegios, prueba::UsuarioSinPrivilegios),
                   0);
       },
       true},
      {"a folder with something in it",
       [](const fs::path& r) {
         fs::create_directory(r);
         prueba::EscribeBytes(r / "algo", "");
       },
       false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    fs::remove_all(Dia());
    fs::remove(otroDia);
    caso.pon(Dia());
    const int codigo = EnHijoConPlazo([&] {
      if (LeeUltimoJuicio(fichero)) return 5;
      if (HayQueAvisar(fichero, F(2027, 3, 1))) return 1;
      TListaAvisos lista([] { return F(2027, 3, 1); });
      if (lista.Abre(fichero).Perdidos.Hay()) return 2;
      const std::string porque = lista.JuicioVisto();
      if (caso.sustituible != porque.empty()) return 3;
      if (!caso.sustituible && porque.find("carpeta") == std::string::npos) return 4;
      return 0;
    });
    EXPECT_EQ(codigo, 0) << (codigo == -2 ? "hung" : "");
    if (!caso.sustituible) continue;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dia())));
    if (fs::exists(otroDia)) {
      EXPECT_EQ(prueba::LeeBytes(otroDia), "2000-01-01\n");
    }
    EXPECT_EQ(Perdidos(F(2027, 3, 25)), 1u);
  }
}

// A list in a folder this user may not write (his file in another user's folder, a shared one,
// or another user's list opened to look while its owner has it open): the day is kept in the user's
// own folder, with nothing to say at every start, and the next start reports what it missed.
TEST_F(UltimoJuicio, AListInAFolderTheUserMayNotWriteKeepsItsDayInThePerUserFolder) {
  fs::permissions(carpeta.Ruta(), fs::perms(0755));
  const uid_t usuario = prueba::UsuarioSinPrivilegios;
  ASSERT_EQ(::chown(fichero.c_str(), usuario, usuario), 0);
  ASSERT_EQ(::chown(maquina.Ruta().c_str(), usuario, usuario), 0);
  const int codigo = EnHijoConPlazo([&] {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(usuario, usuario, usuario) != 0 ||
        ::setresuid(usuario, usuario, usuario) != 0)
      return 90;
    if (FicherosDe(fichero).UltimoJuicio().parent_path() != CarpetaUsuario()) return 1;
    int paso = 2;
    for (const auto& [dia, perdidos] : {std::pair{F(2027, 3, 1), 0u}, {F(2027, 3, 25), 1u}}) {
      TListaAvisos lista([dia] { return dia; });
      if (lista.Abre(fichero, TModoLectura::Escritura).Perdidos.Total != perdidos) return paso;
      if (!lista.JuicioVisto().empty()) return paso + 1;
      paso += 2;
    }
    return 0;
  });
  EXPECT_EQ(codigo, 0) << (codigo == -2 ? "hung" : "");
}

// The login check, the real tool: a FIFO at the name is no reason to wait.
TEST_F(UltimoJuicio, TheLoginCheckDoesNotWaitOnAFifoAtTheName) {
  ASSERT_EQ(::mkfifo(Dia().c_str(), 0600), 0);
  prueba::TOrden orden;
  orden.Argumentos = {OSTREL_LISTADO, "--hoy", "2027-03-01", "--si-hay-avisos", fichero.string()};
  orden.Entorno = {{"XDG_DATA_HOME", maquina.Ruta().string()}};
  const prueba::TResultado resultado = prueba::Ejecuta(orden, seconds(20));
  EXPECT_FALSE(resultado.Plazo) << "hung";
  EXPECT_EQ(resultado.Codigo, 1) << resultado.Errores;
}

#endif

}  // namespace

/*
 * Checks where the program keeps its data file, and what is said when the folder for it cannot be
 * made. TVariable changes an environment variable and settles the per-user folder again, while
 * TInstalacion lays out a throwaway installation whose per-user folder hangs from such a variable.
 * Tests on that layout shape the disk first, then ask RutaDatos for the path, and some go on to
 * open the list there through AbreComoElPrograma. The variables belong to the whole process, so a
 * test must let its TVariable objects go before another counts on the old values. Cases that need
 * a refused permission run in a child without privileges and report through its exit code.
 */
#include "avisos/ruta_datos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "avisos/errores.h"
#include "avisos/fecha.h"
#include "avisos/ficheros_lista.h"
#include "avisos/hay_avisos.h"
#include "avisos/lista_avisos.h"
#include "avisos/version.h"
#include "carpeta_temporal.h"
#ifndef _WIN32
#include "proceso.h"
#endif

namespace fs = std::filesystem;
using ostrel::CarpetaDatosUsuario;
using ostrel::IdEscritorio;
using ostrel::RutaDatos;
using ostrel::RutaJuntoAlPrograma;

namespace {

// Sets (or, with nullopt, removes) one environment variable for the test's length.
class TVariable {
 public:
  // Keeps the old value before setting the new one, so the destructor can put it back; the two
  // steps cannot be swapped.
  TVariable(const char* nombre, std::optional<std::string> valor) : FNombre(nombre) {
    // The text is copied at once because the pointer from getenv may stop being valid when the
    // variable is changed. A variable that was not set leaves FAntes empty, which later means
    // remove it, not set it to an empty text.
    if (const char* antes = std::getenv(nombre)) FAntes = antes;
    Pon(valor);
  }
  ~TVariable() { Pon(FAntes); }
  // A copy would restore the same variable a second time, perhaps over a value set in between.
  TVariable(const TVariable&) = delete;
  TVariable& operator=(const TVariable&) = delete;

 private:
  // Shared by constructor and destructor, so going back to the old value also settles the per-user
  // folder again. Without that, the folder of a finished test would stay in force for the next
  // one.
  void Pon(const std::optional<std::string>& valor) {
#ifdef _WIN32
    // On Windows an empty value removes the variable, so nullopt and an empty text come to the
    // same thing here; on the other branch they differ.
    _putenv_s(FNombre.c_str(), valor ? valor->c_str() : "");
#else
    if (valor)
      ::setenv(FNombre.c_str(), valor->c_str(), 1);
    else
      ::unsetenv(FNombre.c_str());
#endif
    // The test is its own entry: the per-user folder is settled again.
    ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  }
  // Held as a string of its own because the destructor needs the name after the constructor's
  // argument may be gone.
  std::string FNombre;
  std::optional<std::string> FAntes;
};

// A program in a folder of its own, and a per-user data folder that does not exist yet.
struct TInstalacion {
  // Members are built in the order they are declared: the paths below need raiz, and xdg needs
  // datosUsuario. Being last, xdg is also destroyed first, so the environment is back to its old
  // value before raiz goes.
  prueba::TCarpetaTemporal raiz;
  fs::path bin = raiz / "bin";
  fs::path programa = bin / "Ostrel";
  fs::path datosUsuario = raiz / "datos";
#ifdef _WIN32
  TVariable xdg{"LOCALAPPDATA", datosUsuario.string()};
  static constexpr const char* Subcarpeta = "Ostrel";
#else
  TVariable xdg{"XDG_DATA_HOME", datosUsuario.string()};
  static constexpr const char* Subcarpeta = "ostrel";
#endif
  // Only bin is made. The per-user folder stays absent so that tests can see who creates it, and
  // the program itself is just a path with no file behind it.
  TInstalacion() { fs::create_directory(bin); }
  fs::path Junto() const { return bin / "Ostrel.DAT"; }
  fs::path DeUsuario() const { return datosUsuario / Subcarpeta / "Ostrel.DAT"; }
  // What every installation puts beside the bin folder.
  void MarcaInstalada() const {
    fs::create_directories(raiz / "share" / "applications");
    prueba::EscribeBytes(raiz / "share" / "applications" / (std::string(IdEscritorio) + ".desktop"),
                         "[Desktop Entry]\n");
  }
};

}  // namespace

// Only a dot in the last component counts: /opt/v1.2/Ostrel keeps its folder whole and gains .DAT,
// while /opt/a.b.c loses just .c and becomes /opt/a.b.DAT. A name ending in a dot does not end up
// with two.
TEST(RutaDatos, BesideTheProgramCutsTheFileNameAtItsLastDot) {
  struct {
    const char* programa;
    const char* datos;
  } casos[] = {{"/opt/ostrel/Ostrel", "/opt/ostrel/Ostrel.DAT"},
               {"/opt/ostrel/Ostrel.exe", "/opt/ostrel/Ostrel.DAT"},
               {"/opt/v1.2/Ostrel", "/opt/v1.2/Ostrel.DAT"},
               {"/opt/a.b.c", "/opt/a.b.DAT"},
               {"/opt/Ostrel.", "/opt/Ostrel.DAT"}};
  for (const auto& c : casos)
    EXPECT_EQ(RutaJuntoAlPrograma(c.programa), fs::path(c.datos)) << c.programa;
}

#ifndef _WIN32
// An absolute XDG_DATA_HOME wins; an empty or relative one falls back to HOME with .local/share.
// When HOME is unset or relative too, the answer is an empty path, not a folder relative to
// wherever the program was started.
TEST(RutaDatos, PerUserFolderFollowsXdgDataHomeElseHome) {
  struct {
    std::optional<std::string> xdg, home;
    const char* carpeta;
  } casos[] = {
      {"/x/datos", "/casa/ana", "/x/datos/ostrel"},
      {std::nullopt, "/casa/ana", "/casa/ana/.local/share/ostrel"},
      {"", "/casa/ana", "/casa/ana/.local/share/ostrel"},
      {"datos/relativo", "/casa/ana", "/casa/ana/.local/share/ostrel"},  // relative: ignored
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "relativa", ""},
  };
  for (const auto& c : casos) {
    // Both objects live for one turn of the loop, so a case never sees the values of the one
    // before.
    TVariable xdg("XDG_DATA_HOME", c.xdg);
    TVariable home("HOME", c.home);
    EXPECT_EQ(CarpetaDatosUsuario(), fs::path(c.carpeta))
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}
#else
TEST(RutaDatos, PerUserFolderIsLocalAppData) {
  TVariable local("LOCALAPPDATA", "C:\\Users\\ana\\AppData\\Local");
  EXPECT_EQ(CarpetaDatosUsuario(), fs::path(L"C:\\Users\\ana\\AppData\\Local\\Ostrel"));
}
#endif

TEST(RutaDatos, AWritableFolderKeepsAPortableCopysNoticesBesideIt) {
  TInstalacion i;
  EXPECT_EQ(RutaDatos(i.programa), i.Junto());
  // Asking for the path must not create the per-user folder as a side effect.
  EXPECT_FALSE(fs::exists(i.datosUsuario));
}

#ifndef _WIN32
// Root may write anywhere: the unwritable cases run as an ordinary user.
TEST(RutaDatos, AnUnwritableFolderSendsTheNoticesToThePerUserFolder) {
  TInstalacion i;
  prueba::QuitaPermisoEscritura(i.bin);
  const auto esperado = i.DeUsuario();
  // The comparison is made inside the child, where the lack of permission is felt, and comes back
  // as its result: 0 for equal, 1 for different.
  EXPECT_EQ(
      prueba::EnProcesoSinPrivilegios([&] { return RutaDatos(i.programa) == esperado ? 0 : 1; }),
      0);
}

TEST(RutaDatos, AnExistingFileBesideTheProgramIsUsedEvenInAnUnwritableFolder) {
  TInstalacion i;
  // An empty file is enough: the choice depends on its being there, not on what it holds.
  prueba::EscribeBytes(i.Junto(), "");
  prueba::QuitaPermisoEscritura(i.bin);
  const auto esperado = i.Junto();
  EXPECT_EQ(
      prueba::EnProcesoSinPrivilegios([&] { return RutaDatos(i.programa) == esperado ? 0 : 1; }),
      0);
}

TEST(RutaDatos, WithNoPerUserFolderTheNoticesStayBesideTheProgram) {
  TInstalacion i;
  prueba::QuitaPermisoEscritura(i.bin);
  const auto esperado = i.Junto();
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              ::unsetenv("XDG_DATA_HOME");
              ::unsetenv("HOME");
              // Building TInstalacion already settled a per-user folder from XDG_DATA_HOME.
              // Unsetting the variables does not undo that, so it is settled again, now to the
              // empty path that means there is none.
              ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
              return RutaDatos(i.programa) == esperado ? 0 : 1;
            }),
            0);
}
#endif

// ~/.local/bin is the user's own folder and root may write /usr/bin: an installed copy keeps
// its notices per user all the same, and its data file is not lost with a reinstall.
TEST(RutaDatos, AnInstalledCopyUsesThePerUserFolderThoughItsFolderIsWritable) {
  TInstalacion i;
  i.MarcaInstalada();
  // If bin were not writable, the per-user path would be chosen for that reason and the test would
  // prove nothing about the installed mark.
  ASSERT_TRUE(ostrel::CarpetaEscribible(i.bin));
  EXPECT_EQ(RutaDatos(i.programa), i.DeUsuario());
}

// The mark alone would give the per-user path, as the test before shows, so here it is the
// existing file that decides.
TEST(RutaDatos, AnInstalledCopyStillUsesADataFileAlreadyBesideIt) {
  TInstalacion i;
  i.MarcaInstalada();
  prueba::EscribeBytes(i.Junto(), "");
  EXPECT_EQ(RutaDatos(i.programa), i.Junto());
}

TEST(RutaDatos, ADirectoryNamedLikeTheDataFileIsNoDataFile) {
  TInstalacion i;
  i.MarcaInstalada();
  // A plain existence check would take this directory for the data file and keep the path beside
  // the program.
  fs::create_directory(i.Junto());
  EXPECT_EQ(RutaDatos(i.programa), i.DeUsuario());
}

TEST(RutaDatos, TheFirstSaveMakesTheMissingFoldersForItsOwnerOnly) {
  TInstalacion i;
  const auto fichero = i.DeUsuario();
  ostrel::PreparaCarpetaDatos(fichero);
  ASSERT_TRUE(fs::is_directory(fichero.parent_path()));
  EXPECT_FALSE(fs::exists(fichero));
#ifndef _WIN32
  // Two levels were absent, the data folder and the program's own inside it. Both must have
  // exactly the owner's rights, 0700, and not just the innermost.
  for (const auto& carpeta : {i.datosUsuario, fichero.parent_path()})
    EXPECT_EQ(fs::status(carpeta).permissions(), fs::perms::owner_all) << carpeta;
#endif
  ostrel::PreparaCarpetaDatos(fichero);  // already there: nothing to do
}

TEST(RutaDatos, AFolderThatCannotBeMadeIsAnInputOutputError) {
  TInstalacion i;
  prueba::EscribeBytes(i.datosUsuario, "");  // a file where the folder should be
  EXPECT_THROW(ostrel::PreparaCarpetaDatos(i.DeUsuario()), ostrel::TErrorEntradaSalida);
}

// Unlike the per-user folder, bin is not the program's to create. The call must neither throw nor
// bring it back.
TEST(RutaDatos, AFolderBesideTheProgramThatVanishedIsNotMadeAgain) {
  TInstalacion i;
  fs::remove(i.bin);
  ostrel::PreparaCarpetaDatos(i.Junto());
  EXPECT_FALSE(fs::exists(i.bin));
}

namespace {

std::string Entre(const fs::path& ruta) { return "\"" + ruta.string() + "\""; }

// Opens the list of the installed copy as the program does and says what it found.
struct TAbierta {
  ostrel::TApertura Apertura;
  ostrel::TNegativa Insertar = ostrel::TNegativa::Ninguna;
  bool GuardaRefusado = false;
};
// Follows the program's order: open, ask whether inserting is allowed, then try to save. Only the
// refusal of a barred list is caught; another error from the save escapes and fails the test. The
// answers are copied out because the list ends with this function.
TAbierta AbreComoElPrograma(const fs::path& fichero) {
  ostrel::TListaAvisos lista([] { return ostrel::HoyLocal(); });
  TAbierta abierta;
  abierta.Apertura = lista.Abre(fichero);
  abierta.Insertar = lista.PuedeInsertar();
  try {
    lista.Guarda();
  } catch (const ostrel::TErrorFicheroBloqueado&) {
    abierta.GuardaRefusado = true;
  }
  return abierta;
}

}  // namespace

// The per-user data folder cannot be made: said at the start, naming the folder and why, and
// the empty list shown is barred like one whose load failed.
TEST(RutaDatos, APerUserFolderThatCannotBeMadeIsToldAtTheStartAndBarsEverySave) {
  // The steps and the expected reason are functions, not fixed values, because their paths depend
  // on the temporary folder of the installation made for that case.
  struct TCaso {
    const char* caso;
    std::function<void(const TInstalacion&)> prepara;
    std::function<std::string(const TInstalacion&)> porque;
  };
  const TCaso casos[] = {
      {"XDG_DATA_HOME names a file",
       [](const TInstalacion& i) { prueba::EscribeBytes(i.datosUsuario, ""); },
       [](const TInstalacion& i) {
         return Entre(i.datosUsuario) + " es un fichero, no una carpeta";
       }},
#ifndef _WIN32
      {"the folder is a dangling link",
       [](const TInstalacion& i) {
         fs::create_directory(i.datosUsuario);
         fs::create_symlink(i.raiz / "disco-sin-montar", i.datosUsuario / "ostrel");
       },
       [](const TInstalacion& i) {
         return Entre(i.datosUsuario / "ostrel") + " es un enlace a " +
                Entre(i.raiz / "disco-sin-montar") + ", que no existe";
       }},
      {"the folder is a link to a file",
       [](const TInstalacion& i) {
         fs::create_directory(i.datosUsuario);
         prueba::EscribeBytes(i.raiz / "fichero", "");
         fs::create_symlink(i.raiz / "fichero", i.datosUsuario / "ostrel");
       },
       [](const TInstalacion& i) {
         return Entre(i.datosUsuario / "ostrel") + " es un enlace a " + Entre(i.raiz / "fichero") +
                ", que no es una carpeta";
       }},
#endif
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TInstalacion i;
    i.MarcaInstalada();
    caso.prepara(i);
    const fs::path fichero = RutaDatos(i.programa);
    // The path is the per-user one even though its folder cannot be made: RutaDatos only chooses,
    // and the trouble comes out when the list is opened.
    ASSERT_EQ(fichero, i.DeUsuario());
    const TAbierta abierta = AbreComoElPrograma(fichero);
    EXPECT_FALSE(abierta.Apertura.Cargada);
    EXPECT_EQ(abierta.Apertura.Error, "No se puede crear la carpeta de datos " +
                                          Entre(i.datosUsuario / TInstalacion::Subcarpeta) + ": " +
                                          caso.porque(i) +
                                          ". La lista de avisos no se ha cargado y no se "
                                          "guardará ningún "
                                          "cambio");
    EXPECT_EQ(abierta.Insertar, ostrel::TNegativa::Bloqueada);
    EXPECT_TRUE(abierta.GuardaRefusado);
    // Creating folders through the dangling link would make its target, and the notices would land
    // where the disk should be mounted.
    EXPECT_FALSE(fs::exists(i.raiz / "disco-sin-montar"));
  }
}

#ifndef _WIN32
TEST(RutaDatos, APerUserFolderInAFolderTheUserMayNotWriteSaysSo) {
  TInstalacion i;
  i.MarcaInstalada();
  fs::create_directory(i.datosUsuario);
  prueba::QuitaPermisoEscritura(i.datosUsuario);
  const std::string esperado = "No se puede crear la carpeta de datos " +
                               Entre(i.datosUsuario / "ostrel") +
                               ": no hay permiso para crearla en " + Entre(i.datosUsuario) +
                               ". La lista de avisos no se ha cargado y no se guardará ningún "
                               "cambio";
  // Exit code 1 means the wrong words, which the child prints since the parent cannot see them,
  // and 2 means the right words but a list that still accepts notices.
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              const TAbierta abierta = AbreComoElPrograma(RutaDatos(i.programa));
              if (abierta.Apertura.Error != esperado) {
                std::fprintf(stderr, "%s\n", abierta.Apertura.Error.c_str());
                return 1;
              }
              return abierta.Insertar == ostrel::TNegativa::Bloqueada ? 0 : 2;
            }),
            0);
}

// What stands in the way of the file, said the same by the program and by ostrel-lista (which
// reads the list through the same opening): never "does not exist" for a file that may exist.
TEST(RutaDatos, ALoopOfLinksOrAFolderThatMayNotBeEnteredIsSaidAsSuch) {
  // Two links that point at each other make the loop, so following either one never reaches a
  // file.
  prueba::TCarpetaTemporal carpeta;
  const fs::path bucle = carpeta / "Ostrel.DAT";
  fs::create_symlink(carpeta / "otro.DAT", bucle);
  fs::create_symlink(bucle, carpeta / "otro.DAT");
  const TAbierta abierta = AbreComoElPrograma(bucle);
  EXPECT_EQ(abierta.Apertura.Error, "El fichero de datos " + Entre(bucle) +
                                        " es un bucle de enlaces simbólicos: ninguno lleva a un "
                                        "fichero. Error del sistema: Invalid filename");

  const fs::path cerrada = carpeta / "cerrada";
  fs::create_directory(cerrada);
  prueba::EscribeBytes(cerrada / "Ostrel.DAT", "");
  // Only the owner may enter, so the child cannot even find out whether the file inside exists.
  fs::permissions(cerrada, fs::perms::owner_all);
  const std::string esperado = "El fichero de datos " + Entre(cerrada / "Ostrel.DAT") +
                               " no se puede abrir: no hay permiso para entrar en la carpeta " +
                               Entre(cerrada) +
                               ", que lleva a él. Error del sistema: File access denied";
  EXPECT_EQ(prueba::EnProcesoSinPrivilegios([&] {
              const TAbierta dentro = AbreComoElPrograma(cerrada / "Ostrel.DAT");
              if (dentro.Apertura.Error != esperado) {
                std::fprintf(stderr, "%s\n", dentro.Apertura.Error.c_str());
                return 1;
              }
              return 0;
            }),
            0);
}
#endif

// The login check opens the program (which then says why) when the per-user data folder can
// never be made; a folder not made yet, before the first save, is nothing to tell.
TEST(RutaDatos, TheLoginCheckOpensTheProgramWhenThePerUserFolderCanNeverBeMade) {
  struct TCaso {
    const char* caso;
    std::function<void(const TInstalacion&)> prepara;
    // Whether the login check has something to tell, and so also whether the listing tool must
    // fail.
    bool avisa;
  };
  const TCaso casos[] = {
      {"not made yet", [](const TInstalacion&) {}, false},
      {"XDG_DATA_HOME names a file",
       [](const TInstalacion& i) { prueba::EscribeBytes(i.datosUsuario, ""); }, true},
#ifndef _WIN32
      {"the folder is a dangling link (a disk not mounted)",
       [](const TInstalacion& i) {
         fs::create_directory(i.datosUsuario);
         fs::create_symlink(i.raiz / "disco-sin-montar", i.datosUsuario / "ostrel");
       },
       true},
#endif
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TInstalacion i;
    i.MarcaInstalada();
    caso.prepara(i);
    EXPECT_EQ(ostrel::HayQueAvisar(RutaDatos(i.programa), ostrel::HoyLocal()), caso.avisa);
#ifndef _WIN32
    // ostrel-lista beside it: the same words as the program's, never an empty list.
    const fs::path lista = i.bin / "ostrel-lista";
    // The tool is given no data file, so its copy has to stand in bin, beside the installation's
    // mark, to be taken for the installed one.
    fs::copy_file(OSTREL_LISTADO, lista);
    prueba::TOrden orden;
    orden.Argumentos = {lista.string(), "--hoy", "2024-03-20"};
    const prueba::TResultado resultado = prueba::Ejecuta(orden);
    if (caso.avisa) {
      EXPECT_EQ(resultado.Codigo, 1);
      // The expected text is built from the same check the program uses, so the two cannot drift
      // apart in wording.
      EXPECT_NE(resultado.Errores.find(
                    ostrel::TextoCajaError(ostrel::CompruebaCarpetaDatos(i.DeUsuario()))),
                std::string::npos)
          << resultado.Errores;
      EXPECT_EQ(resultado.Salida, "");
    } else {
      EXPECT_EQ(resultado.Codigo, 0) << resultado.Errores;
      // A folder that is simply not made yet is an ordinary empty list: code 0 and a total of
      // none.
      EXPECT_EQ(resultado.Salida, "TOTAL: 0 avisos.\n");
    }
#endif
    EXPECT_FALSE(fs::exists(i.raiz / "disco-sin-montar"));
  }
}

// A save keeps the file as the user has it on Linux: links, owner, rights, odd files, folders
// it may not write. Real links, owners and access lists in real folders; where root would pass
// every check, the case runs again in a child that is an ordinary user.

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/ficheros_lista.h"
#include "avisos/obj_avisos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "prueba_fichero.h"

using namespace ostrel;
using prueba::AvisoMarcado;
using prueba::Bytes;
using prueba::EscribeBytes;
using prueba::LeeBytes;

namespace {

constexpr uid_t Nadie = 65534;

struct stat Datos(const std::filesystem::path& ruta) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) throw std::runtime_error("stat " + ruta.string());
  return datos;
}

std::string TextoAcl(const std::filesystem::path& ruta) {
  acl_t acl = ::acl_get_file(ruta.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "?";
  char* texto = ::acl_to_any_text(acl, nullptr, ',', 0);
  std::string resultado = texto ? texto : "?";
  ::acl_free(texto);
  ::acl_free(acl);
  return resultado;
}

void PonAcl(const std::filesystem::path& ruta, const char* texto) {
  acl_t acl = ::acl_from_text(texto);
  ASSERT_NE(acl, nullptr);
  ASSERT_EQ(::acl_set_file(ruta.c_str(), ACL_TYPE_ACCESS, acl), 0) << std::strerror(errno);
  ::acl_free(acl);
}

std::string Atributo(const std::filesystem::path& ruta, const char* nombre) {
  char valor[256];
  const ssize_t largo = ::getxattr(ruta.c_str(), nombre, valor, sizeof valor);
  return largo < 0 ? "(ninguno)" : std::string(valor, static_cast<std::size_t>(largo));
}

// Runs `cuerpo` in a child and waits for it at most `plazo`; a child still running then is
// killed and -2 returned: a save or a load that blocks shows as that.
int EnProcesoConPlazo(const std::function<int()>& cuerpo,
                      std::chrono::seconds plazo = std::chrono::seconds(10)) {
  const pid_t hijo = ::fork();
  if (hijo == 0) ::_exit(cuerpo());
  const auto limite = std::chrono::steady_clock::now() + plazo;
  int estado = 0;
  while (::waitpid(hijo, &estado, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limite) {
      ::kill(hijo, SIGKILL);
      ::waitpid(hijo, &estado, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

class FicheroPosix : public prueba::TPruebaFichero {
 protected:
  // The store loaded from the file with its first notice deleted and two new ones added.
  std::string CambiaYGuarda(const std::filesystem::path& ruta) {
    avisos->Carga(ruta);
    avisos->Borra(1);
    avisos->Anade(AvisoMarcado(5));
    avisos->Anade(AvisoMarcado(6));
    avisos->Guarda(ruta);
    return Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5)) + Bytes(AvisoMarcado(6));
  }
  static bool EsRoot() { return ::geteuid() == 0; }
};

TEST_F(FicheroPosix, ASaveWritesThroughSymbolicLinksAndLeavesThemAsTheyWere) {
  std::filesystem::create_directory(carpeta / "sincro");
  std::filesystem::rename(fichero, carpeta / "sincro" / "Lista.DAT");
  struct {
    const char* enlace;
    std::filesystem::path destino;  // what the link says, relative or absolute
  } casos[] = {
      {"relativo.DAT", "sincro/Lista.DAT"},
      {"absoluto.DAT", carpeta / "sincro" / "Lista.DAT"},
      {"cadena.DAT", "relativo.DAT"},  // a link to a link
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.enlace);
    const std::filesystem::path enlace = carpeta / caso.enlace;
    std::filesystem::create_symlink(caso.destino, enlace);
    EscribeBytes(carpeta / "sincro" / "Lista.DAT", antiguo);
    const std::string nuevos = CambiaYGuarda(enlace);
    EXPECT_TRUE(std::filesystem::is_symlink(enlace));
    EXPECT_EQ(std::filesystem::read_symlink(enlace), caso.destino);
    EXPECT_EQ(LeeBytes(carpeta / "sincro" / "Lista.DAT"), nuevos);
  }
  EXPECT_EQ(Entradas(carpeta / "sincro"), 1u);
}

TEST_F(FicheroPosix, ASaveThroughADanglingLinkCreatesItsTarget) {
  std::filesystem::create_directory(carpeta / "sincro");
  const std::filesystem::path enlace = carpeta / "Ostrel.DAT";
  std::filesystem::remove(enlace);
  std::filesystem::create_symlink("sincro/Nuevo.DAT", enlace);
  avisos->Carga(enlace);
  EXPECT_EQ(avisos->NumAvisos(), 0);
  avisos->Anade(AvisoMarcado(7));
  avisos->Guarda(enlace);
  EXPECT_TRUE(std::filesystem::is_symlink(enlace));
  EXPECT_EQ(LeeBytes(carpeta / "sincro" / "Nuevo.DAT"), Bytes(AvisoMarcado(7)));
}

TEST_F(FicheroPosix, ASaveKeepsEveryHardLinkOfTheFile) {
  const std::filesystem::path otroNombre = carpeta / "Otro nombre.DAT";
  std::filesystem::create_hard_link(fichero, otroNombre);
  const ino_t inodo = Datos(fichero).st_ino;
  const std::string nuevos = CambiaYGuarda(fichero);
  EXPECT_EQ(Datos(fichero).st_ino, inodo);
  EXPECT_EQ(Datos(fichero).st_nlink, 2u);
  EXPECT_EQ(LeeBytes(otroNombre), nuevos);
  EXPECT_EQ(LeeBytes(fichero), nuevos);
  EXPECT_EQ(FicherosEnCarpeta(), 2u);
  EXPECT_EQ(CopiasGuardadas(), 0u);
}

// Root saves a file that belongs to someone else: it stays theirs, with its access list and
// attributes. Without root the file is our own and keeps the rest.
TEST_F(FicheroPosix, OwnerGroupModeAccessListAndAttributesSurviveASave) {
  if (EsRoot()) {
    ASSERT_EQ(::chown(fichero.c_str(), Nadie, Nadie), 0);
  }
  ::chmod(fichero.c_str(), 0640);
  PonAcl(fichero, "u::rw-,u:12345:rw-,g::r--,g:54321:r--,m::rw-,o::---");
  ASSERT_EQ(::setxattr(fichero.c_str(), "user.origen", "sincro", 6, 0), 0) << std::strerror(errno);
  const struct stat antes = Datos(fichero);
  const std::string acl = TextoAcl(fichero);

  const std::string nuevos = CambiaYGuarda(fichero);
  const struct stat despues = Datos(fichero);
  EXPECT_EQ(despues.st_uid, antes.st_uid);
  EXPECT_EQ(despues.st_gid, antes.st_gid);
  EXPECT_EQ(despues.st_mode, antes.st_mode);
  EXPECT_EQ(TextoAcl(fichero), acl);
  EXPECT_EQ(Atributo(fichero, "user.origen"), "sincro");
  EXPECT_EQ(LeeBytes(fichero), nuevos);
  EXPECT_EQ(FicherosEnCarpeta(), 1u);
}

// An ordinary user may write a file that another owns (its access list says so) but cannot
// give a new file that owner: the file itself is rewritten, and stays the other's.
TEST_F(FicheroPosix, AFileAnotherUserOwnsIsRewrittenInPlaceAndStaysTheirs) {
  if (!EsRoot()) GTEST_SKIP() << "needs root to give the file to one user and run as another";
  ::chmod(fichero.c_str(), 0640);
  PonAcl(fichero, "u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
  const struct stat antes = Datos(fichero);
  const std::string acl = TextoAcl(fichero);
  const int resultado = prueba::EnProcesoSinPrivilegios([&] {
    try {
      const std::string nuevos = CambiaYGuarda(fichero);
      return LeeBytes(fichero) == nuevos ? 0 : 1;
    } catch (const std::exception&) {
      return 2;
    }
  });
  EXPECT_EQ(resultado, 0);
  const struct stat despues = Datos(fichero);
  EXPECT_EQ(despues.st_uid, 0u);
  EXPECT_EQ(despues.st_ino, antes.st_ino);
  EXPECT_EQ(TextoAcl(fichero), acl);
  EXPECT_EQ(FicherosEnCarpeta(), 1u);
  EXPECT_EQ(CopiasGuardadas(), 0u);
}

// A program kept in a folder its users cannot write, with a data file they can. The user's
// own file saves, its copy in his own folder. A file others may write too is refused, saying
// why and what to change: its copy could only go where they would never find it, and they
// would load a save cut short without a word.
TEST_F(FicheroPosix, AWritableFileInAFolderWeCannotWriteIsSavedOnlyWhenNoOneElseWritesIt) {
  std::filesystem::permissions(carpeta.Ruta(), std::filesystem::perms(0555));
  const struct {
    uid_t dueno;
    mode_t modo;
    bool guarda;
  } casos[] = {{Nadie, 0644, true}, {0, 0666, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.modo);
    ::chown(fichero.c_str(), caso.dueno, caso.dueno);
    ::chmod(fichero.c_str(), caso.modo);
    const std::string antes = LeeBytes(fichero);
    const std::string esperado = TextoCopiaNoCompartida(carpeta.Ruta());
    const int resultado = prueba::EnProcesoSinPrivilegios([&] {
      try {
        const std::string nuevos = CambiaYGuarda(fichero);
        return LeeBytes(fichero) == nuevos ? 0 : 1;
      } catch (const TErrorFicheroBloqueado& error) {
        return error.what() == esperado ? 3 : 2;
      } catch (const TErrorEntradaSalida& error) {
        return 10 + error.Codigo();
      }
    });
    EXPECT_EQ(resultado, caso.guarda ? 0 : 3) << "3 refused as it should, 10 + code of the error";
    if (!caso.guarda) {
      EXPECT_EQ(LeeBytes(fichero), antes);
    }
    EXPECT_EQ(FicherosEnCarpeta(), 1u);
    EXPECT_EQ(CopiasGuardadas(), 0u);
  }
}

// The in-place rewrite fails half-way: the old bytes go back and no copy is left; if even that
// fails, the error says where the whole list is, and the next start puts it in the file.
TEST_F(FicheroPosix, AFailedInPlaceSaveLeavesTheOldFileOrSaysWhereTheListIs) {
  std::filesystem::create_hard_link(fichero, carpeta / "Otro.DAT");
  avisos->Carga(fichero);
  avisos->Borra(1);
  avisos->Anade(AvisoMarcado(5));
  const std::string nuevos = Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5));
  int escritos = 0;
  FijaGanchoGuardado([&](TPasoGuardado paso) {
    return paso == TPasoGuardado::Escribir && ++escritos == 2 ? EIO : 0;
  });
  EXPECT_EQ(Codigo([&] { avisos->Guarda(fichero); }), 1000 + EIO);
  EXPECT_EQ(LeeBytes(fichero), antiguo);
  EXPECT_EQ(CopiasGuardadas(), 0u);
  EXPECT_TRUE(avisos->Modificado());

  escritos = 0;
  FijaGanchoGuardado([&](TPasoGuardado paso) {
    if (paso == TPasoGuardado::Restaurar) return EIO;
    return paso == TPasoGuardado::Escribir && ++escritos == 2 ? ENOSPC : 0;
  });
  const std::filesystem::path copia = FicherosDe(fichero).CopiaJunto();
  try {
    avisos->Guarda(fichero);
    ADD_FAILURE() << "the save went through";
  } catch (const TErrorEntradaSalida& error) {
    EXPECT_EQ(error.Codigo(), 101);
    EXPECT_NE(std::string(error.what()).find(copia.string()), std::string::npos) << error.what();
  }
  EXPECT_TRUE(std::filesystem::exists(copia));
  FijaGanchoGuardado(nullptr);

  auto siguiente = std::make_unique<TObjAvisos>();
  siguiente->Inicializa(MaxAvisos);
  siguiente->Carga(fichero);
  EXPECT_EQ(siguiente->NumAvisos(), 2);
  EXPECT_EQ(LeeBytes(carpeta / "Otro.DAT"), nuevos);
  EXPECT_EQ(CopiasGuardadas(), 0u);
}

// Killed while the file is being rewritten in place: the next start completes the save.
TEST_F(FicheroPosix, AKillDuringAnInPlaceSaveIsMendedAtTheNextStart) {
  std::filesystem::create_hard_link(fichero, carpeta / "Otro.DAT");
  avisos->Carga(fichero);
  avisos->Borra(1);
  avisos->Anade(AvisoMarcado(5));
  avisos->Anade(AvisoMarcado(6));
  const std::string nuevos =
      Bytes(AvisoMarcado(2)) + Bytes(AvisoMarcado(5)) + Bytes(AvisoMarcado(6));
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    int escritos = 0;  // the first record is rewritten when the power goes
    FijaGanchoGuardado([&](TPasoGuardado paso) {
      if (paso == TPasoGuardado::Escribir && ++escritos == 2) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    avisos->Guarda(fichero);
    ::_exit(1);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
  auto siguiente = std::make_unique<TObjAvisos>();
  siguiente->Inicializa(MaxAvisos);
  siguiente->Carga(fichero);
  EXPECT_TRUE(siguiente->GuardadoCompletado());
  EXPECT_EQ(siguiente->NumAvisos(), 3);
  EXPECT_EQ(LeeBytes(fichero), nuevos);
  EXPECT_EQ(LeeBytes(carpeta / "Otro.DAT"), nuevos);
  EXPECT_EQ(CopiasGuardadas(), 0u);
}

// A FIFO, a device, a socket at the data file's path: refused at once with a Spanish message
// that names the path, never read or written (a FIFO would block for good).
TEST_F(FicheroPosix, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
  std::filesystem::remove(fichero);
  const std::filesystem::path fifo = carpeta / "fifo.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::filesystem::path dispositivo = carpeta / "nulo.DAT";
  std::filesystem::create_symlink("/dev/null", dispositivo);
  const std::filesystem::path socket = carpeta / "socket.DAT";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un direccion{};
  direccion.sun_family = AF_UNIX;
  std::strncpy(direccion.sun_path, socket.c_str(), sizeof direccion.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0);

  struct {
    std::filesystem::path ruta;
    const char* clase;
  } casos[] = {{fifo, "una tubería con nombre (FIFO)"},
               {dispositivo, "un dispositivo de caracteres"},
               {socket, "un socket"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.ruta.string());
    const std::string esperado = "El fichero de datos \"" + caso.ruta.string() +
                                 "\" no es un fichero normal sino " + caso.clase +
                                 ": no se ha leído y no se guardará en él ningún cambio";
    auto rechazo = [&](const std::function<void()>& operacion) {
      try {
        operacion();
      } catch (const TErrorFicheroBloqueado& error) {
        return error.what() == esperado ? 0 : 1;
      } catch (...) {
        return 2;
      }
      return 3;
    };
    // Each in a child of its own, so that one that blocks shows alone.
    const std::function<void()> operaciones[] = {
        [&] { avisos->Carga(caso.ruta); },
        [&] { avisos->Carga(caso.ruta, TModoLectura::SoloLectura); },
        [&] { EscribeFicheroDatos(caso.ruta, &avisos->Aviso(1), 1); },
    };
    const char* nombres[] = {"load", "read-only load (the listing tool)", "save"};
    for (std::size_t i = 0; i < std::size(operaciones); ++i) {
      const int resultado = EnProcesoConPlazo([&] {
        if (const int r = rechazo(operaciones[i])) return r;
        return i < 2 && (avisos->NumAvisos() != 0 || !avisos->GuardadoBloqueado()) ? 4 : 0;
      });
      EXPECT_EQ(resultado, 0) << nombres[i]
                              << ": -2 blocked, 1 other text, 2 other error, 3 no refusal, "
                                 "4 not empty and barred";
    }
  }
  ::close(s);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace

// A save on the file systems users have: a folder whose default access list would replace the
// file's rights, file attributes of chattr, an append-only folder, a data file that is a bind
// mount, a file system that cannot swap two names and a folder flush that fails.

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/ficheros_lista.h"
#include "avisos/obj_avisos.h"
#include "avisos/ruta_datos.h"
#include "avisos/textos.h"
#include "carpeta_temporal.h"
#include "proceso.h"
#include "prueba_fichero.h"

namespace {

namespace fs = std::filesystem;
using prueba::AvisoMarcado;
using prueba::Bytes;

bool EsRoot() { return ::geteuid() == 0; }

// The access list as text, the mode's bits folded in ("user::rw-,group::rw-,other::---").
std::string Acl(const fs::path& ruta) {
  acl_t acl = ::acl_get_file(ruta.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "?";
  char* texto = ::acl_to_any_text(acl, nullptr, ',', 0);
  std::string resultado = texto ? texto : "?";
  ::acl_free(texto);
  ::acl_free(acl);
  return resultado;
}

void PonAcl(const fs::path& ruta, acl_type_t tipo, const char* texto) {
  acl_t acl = ::acl_from_text(texto);
  ASSERT_NE(acl, nullptr) << texto;
  ASSERT_EQ(::acl_set_file(ruta.c_str(), tipo, acl), 0) << std::strerror(errno);
  ::acl_free(acl);
}

unsigned Modo(const fs::path& ruta) {
  struct stat datos {};
  ::stat(ruta.c_str(), &datos);
  return datos.st_mode & 07777;
}

// chattr's flags of a file or folder; false where the file system has none.
bool LeeBanderas(const fs::path& ruta, int& banderas) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool hecho = ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) == 0;
  ::close(fd);
  return hecho;
}
bool PonBanderas(const fs::path& ruta, int banderas) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool hecho = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
  ::close(fd);
  return hecho;
}

class GuardadoSistema : public prueba::TPruebaFichero {
 protected:
  // Loads the two records, adds a third and saves: the bytes that must now be in the file.
  std::string CambiaYGuarda(const fs::path& ruta) {
    avisos->Carga(ruta);
    avisos->Anade(AvisoMarcado(3));
    avisos->Guarda(ruta);
    return antiguo + Bytes(AvisoMarcado(3));
  }
};

// A folder's default list is inherited by every new file: after the save the file must have
// the old one's own list and mode again, none when it had none.
TEST_F(GuardadoSistema, AFoldersDefaultAccessListNeverReplacesTheFilesRights) {
  struct {
    const char* caso;
    unsigned modo;
    const char* propia;  // the file's own list; nullptr: none beyond its mode
  } casos[] = {
      {"no list of its own", 0660, nullptr},
      {"a list of its own", 0640, "u::rw-,u:23456:rw-,g::r--,m::rw-,o::---"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    prueba::EscribeBytes(fichero, antiguo);
    ::chmod(fichero.c_str(), caso.modo);
    ::acl_delete_def_file(carpeta.Ruta().c_str());
    if (caso.propia) PonAcl(fichero, ACL_TYPE_ACCESS, caso.propia);
    const std::string antes = Acl(fichero);
    const unsigned modo = Modo(fichero);
    PonAcl(carpeta.Ruta(), ACL_TYPE_DEFAULT, "u::rwx,u:12345:r--,g::---,m::rwx,o::---");
    const std::string nuevos = CambiaYGuarda(fichero);
    EXPECT_EQ(prueba::LeeBytes(fichero), nuevos);
    EXPECT_EQ(Acl(fichero), antes);
    EXPECT_EQ(Modo(fichero), modo);
    EXPECT_EQ(FicherosEnCarpeta(), 1u) << NombresEnCarpeta();
  }
}

// An ext4 image mounted through a loop device, for the chattr cases where the temporary folder
// lies on a file system without those flags (tmpfs); unmounted at the end.
class TExt4 {
 public:
  TExt4() {
    fs::create_directory(Carpeta());
    prueba::EscribeBytes(FRaiz / "ext4.img", "");
    fs::resize_file(FRaiz / "ext4.img", 16 << 20);
    if (Corre({"/usr/sbin/mkfs.ext4", "-q", (FRaiz / "ext4.img").string()}) != 0) return;
    FMontado = Corre({"/usr/bin/mount", "-o", "loop", (FRaiz / "ext4.img").string(),
                      Carpeta().string()}) == 0;
    if (FMontado) ::chmod(Carpeta().c_str(), 0777);
  }
  ~TExt4() {
    if (FMontado) Corre({"/usr/bin/umount", Carpeta().string()});
  }
  TExt4(const TExt4&) = delete;
  TExt4& operator=(const TExt4&) = delete;
  bool Montado() const { return FMontado; }
  fs::path Carpeta() const { return FRaiz / "ext4"; }

 private:
  static int Corre(std::vector<std::string> argumentos) {
    prueba::TOrden orden;
    orden.Argumentos = std::move(argumentos);
    return prueba::Ejecuta(orden).Codigo;
  }
  prueba::TCarpetaTemporal FRaiz;
  bool FMontado = false;
};

// A folder whose files take chattr's flags: the test's own, else an ext4 image (as root);
// empty when there is none.
fs::path CarpetaConBanderas(const fs::path& propia, std::unique_ptr<TExt4>& ext4) {
  const fs::path prueba = propia / "banderas";
  prueba::EscribeBytes(prueba, "");
  int banderas = 0;
  const bool tiene = LeeBanderas(prueba, banderas) && PonBanderas(prueba, banderas | FS_NODUMP_FL);
  fs::remove(prueba);
  if (tiene) return propia;
  if (!EsRoot() || !fs::exists("/usr/sbin/mkfs.ext4")) return {};
  ext4 = std::make_unique<TExt4>();
  return ext4->Montado() ? ext4->Carpeta() : fs::path();
}

// nodump (+d) and noatime (+A) are the user's choice for the file: a new file keeps them.
TEST_F(GuardadoSistema, ChattrFlagsOfTheFileSurviveASave) {
  std::unique_ptr<TExt4> ext4;
  const fs::path donde = CarpetaConBanderas(carpeta.Ruta(), ext4);
  if (donde.empty()) GTEST_SKIP() << "no file system with chattr flags here";
  const fs::path datos = donde / "Ostrel.DAT";
  prueba::EscribeBytes(datos, antiguo);
  int banderas = 0;
  ASSERT_TRUE(LeeBanderas(datos, banderas));
  ASSERT_TRUE(PonBanderas(datos, banderas | FS_NODUMP_FL | FS_NOATIME_FL));
  CambiaYGuarda(datos);
  int despues = 0;
  ASSERT_TRUE(LeeBanderas(datos, despues));
  EXPECT_EQ(despues & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
  EXPECT_EQ(prueba::LeeBytes(datos).size(), 3 * ostrel::TamanoAviso);
}

// In an append-only folder (chattr +a) nothing can be renamed over or removed: the new file
// could never take the old one's place, nor go. The save is made in place, and leaves nothing.
TEST_F(GuardadoSistema, AnAppendOnlyFolderIsSavedInPlaceAndGetsNoLeftOvers) {
  if (!EsRoot()) GTEST_SKIP() << "chattr +a needs root";
  std::unique_ptr<TExt4> ext4;
  const fs::path raiz = CarpetaConBanderas(carpeta.Ruta(), ext4);
  if (raiz.empty()) GTEST_SKIP() << "no file system with append-only folders here";
  const fs::path donde = raiz / "solo-anade";
  fs::create_directory(donde);
  const fs::path datos = donde / "Ostrel.DAT";
  prueba::EscribeBytes(datos, antiguo);
  int banderas = 0;
  ASSERT_TRUE(LeeBanderas(donde, banderas));
  ASSERT_TRUE(PonBanderas(donde, banderas | FS_APPEND_FL));
  struct TQuita {
    fs::path ruta;
    int banderas;
    ~TQuita() { PonBanderas(ruta, banderas); }
  } quita{donde, banderas};
  for (int vez = 0; vez < 3; ++vez) {
    SCOPED_TRACE(vez);
    avisos->Carga(datos);
    avisos->Anade(AvisoMarcado(static_cast<unsigned char>(10 + vez)));
    EXPECT_EQ(Codigo([&] { avisos->Guarda(datos); }), 0);
    EXPECT_EQ(Entradas(donde), 1u);
  }
  EXPECT_EQ(prueba::LeeBytes(datos).size(), 5 * ostrel::TamanoAviso);
}

// A data file bind-mounted over another (a container's -v file:file, BindPaths=): nothing can
// be renamed onto a mount point. The save goes in place, into the file the user mounted.
TEST_F(GuardadoSistema, ABindMountedDataFileIsSavedInPlace) {
  if (!EsRoot()) GTEST_SKIP() << "mounting needs root";
  prueba::TCarpetaTemporal fuera;
  const fs::path origen = fuera / "montado.DAT";
  prueba::EscribeBytes(origen, antiguo);
  const std::string nuevos = antiguo + Bytes(AvisoMarcado(3));
  // In a mount namespace of its own, which takes the mount with it when the child ends.
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    int codigo = 10;
    try {
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ::_exit(77);
      if (::mount(origen.c_str(), fichero.c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(78);
      ostrel::TObjAvisos lista;
      lista.Inicializa(ostrel::MaxAvisos);
      lista.Carga(fichero);
      lista.Anade(AvisoMarcado(3));
      try {
        lista.Guarda(fichero);
        codigo = prueba::LeeBytes(fichero) == nuevos ? 0 : 2;
      } catch (const ostrel::TErrorEntradaSalida& error) {
        std::fprintf(stderr, "%s\n", error.what());
        codigo = 3;
      }
    } catch (...) {
    }
    ::_exit(codigo);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  if (WEXITSTATUS(estado) == 77 || WEXITSTATUS(estado) == 78) GTEST_SKIP() << "no bind mounts here";
  EXPECT_EQ(WEXITSTATUS(estado), 0);
  EXPECT_TRUE(prueba::LeeBytes(origen) == nuevos);
  EXPECT_TRUE(prueba::LeeBytes(fichero) == antiguo);  // the file under the mount, untouched
}

// Without RENAME_EXCHANGE (exfat through FUSE answers EINVAL) the new file is renamed over the
// old one; should the folder flush then fail, the file already holds the new list. The
// message says so, and the list is not "changed by another program" at the next Terminar.
TEST_F(GuardadoSistema, AFailedFolderFlushAfterARenameSaysTheNewListIsInTheFile) {
  struct {
    const char* caso;
    bool intercambio;  // whether the file system swaps names
    bool nuevaEnFichero;
  } casos[] = {{"without RENAME_EXCHANGE", false, true}, {"with it", true, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    prueba::EscribeBytes(fichero, antiguo);
    prueba::TOrden orden;
    orden.Argumentos = {prueba::ProgramaLista().string(),
                        fichero.string(),
                        "inserta:nuevo",
                        "guarda",
                        "cambiado",
                        "pendiente"};
    orden.Entorno = prueba::EntornoFalla({"fsync", "EIO", 0, carpeta.Ruta().string()});
    orden.Entorno.push_back({"XDG_DATA_HOME", usuario.Ruta().string()});
    if (!caso.intercambio) {
      // The library fails one call only: renameat2 goes through a second copy of it.
      orden.Entorno.push_back({"OSTREL_FALLA_LLAMADA2", "renameat2"});
      orden.Entorno.push_back({"OSTREL_FALLA_ERRNO2", "EINVAL"});
    }
    const prueba::TResultado resultado = prueba::Ejecuta(orden);
    ASSERT_FALSE(resultado.Plazo);
    const std::string queda = prueba::LeeBytes(fichero);
    if (caso.nuevaEnFichero) {
      EXPECT_EQ(queda.size(), 3 * ostrel::TamanoAviso);
      EXPECT_NE(resultado.Salida.find(
                    "error-guardado 1005: " + std::string(ostrel::TextoNuevaSinConfirmar) +
                    ". Error del sistema: I/O error 1005"),
                std::string::npos)
          << resultado.Salida;
      EXPECT_NE(resultado.Salida.find("cambiado=0"), std::string::npos) << resultado.Salida;
      EXPECT_NE(resultado.Salida.find("pendiente=0"), std::string::npos) << resultado.Salida;
    } else {
      EXPECT_EQ(queda, antiguo);
      EXPECT_NE(resultado.Salida.find("error-guardado 1005: I/O error 1005\n"), std::string::npos)
          << resultado.Salida;
      EXPECT_NE(resultado.Salida.find("pendiente=1"), std::string::npos) << resultado.Salida;
    }
  }
}

// An exfat file system through FUSE on a loop device, as a USB stick is mounted: it answers
// EINVAL to RENAME_EXCHANGE. Mounted for the test's length; skipped where the machine cannot.
class TExfat {
 public:
  TExfat() {
    const fs::path herramientas[] = {"/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse",
                                     "/usr/sbin/losetup", "/dev/fuse"};
    for (const auto& h : herramientas)
      if (!fs::exists(h)) {
        FPorQue = h.string() + " is missing (exfat-fuse, exfatprogs)";
        return;
      }
    if (!EsRoot()) {
      FPorQue = "a loop device needs root";
      return;
    }
    prueba::EscribeBytes(Imagen(), "");
    fs::resize_file(Imagen(), 8 << 20);
    fs::create_directory(Carpeta());
    if (Corre({"/usr/sbin/mkfs.exfat", Imagen().string()}).Codigo != 0) {
      FPorQue = "mkfs.exfat failed";
      return;
    }
    const auto lazo = Corre({"/usr/sbin/losetup", "-f", "--show", Imagen().string()});
    if (lazo.Codigo != 0) {
      FPorQue = "no loop device: " + lazo.Errores;
      return;
    }
    FLazo = lazo.Salida.substr(0, lazo.Salida.find('\n'));
    const auto montaje = Corre({"/usr/sbin/mount.exfat-fuse", FLazo, Carpeta().string()});
    if (montaje.Codigo != 0) {
      FPorQue = "mount.exfat-fuse failed: " + montaje.Errores;
      return;
    }
    FMontado = true;
  }
  ~TExfat() {
    if (FMontado) Corre({"/usr/bin/umount", Carpeta().string()});
    if (!FLazo.empty()) Corre({"/usr/sbin/losetup", "-d", FLazo});
  }
  TExfat(const TExfat&) = delete;
  TExfat& operator=(const TExfat&) = delete;
  // Empty when mounted.
  const std::string& PorQueNo() const { return FPorQue; }
  fs::path Carpeta() const { return FRaiz / "montada"; }

 private:
  fs::path Imagen() const { return FRaiz / "exfat.img"; }
  static prueba::TResultado Corre(std::vector<std::string> argumentos) {
    prueba::TOrden orden;
    orden.Argumentos = std::move(argumentos);
    return prueba::Ejecuta(orden);
  }
  prueba::TCarpetaTemporal FRaiz;
  std::string FLazo;
  bool FMontado = false;
  std::string FPorQue;
};

TEST_F(GuardadoSistema, OnARealExfatTheSaveWorksAndAFailedFolderFlushSaysTheTruth) {
  TExfat exfat;
  if (!exfat.PorQueNo().empty()) GTEST_SKIP() << exfat.PorQueNo();
  const fs::path datos = exfat.Carpeta() / "Ostrel.DAT";
  prueba::EscribeBytes(datos, antiguo);
  prueba::TOrden orden;
  orden.Argumentos = {prueba::ProgramaLista().string(), datos.string(), "inserta:uno", "guarda",
                      "cambiado"};
  orden.Entorno = {{"XDG_DATA_HOME", usuario.Ruta().string()}};
  // First a save as it goes there every day: the new list, nothing left beside it.
  auto resultado = prueba::Ejecuta(orden);
  EXPECT_EQ(resultado.Codigo, 0) << resultado.Salida << resultado.Errores;
  EXPECT_EQ(prueba::LeeBytes(datos).size(), 3 * ostrel::TamanoAviso);
  EXPECT_EQ(Entradas(exfat.Carpeta()), 1u);

  // Then with the folder's flush failing, as a stick pulled out at that moment does.
  orden.Argumentos.push_back("pendiente");
  orden.Entorno = prueba::EntornoFalla({"fsync", "EIO", 0, exfat.Carpeta().string()});
  orden.Entorno.push_back({"XDG_DATA_HOME", usuario.Ruta().string()});
  resultado = prueba::Ejecuta(orden);
  EXPECT_EQ(prueba::LeeBytes(datos).size(), 4 * ostrel::TamanoAviso);
  EXPECT_NE(
      resultado.Salida.find("error-guardado 1005: " + std::string(ostrel::TextoNuevaSinConfirmar) +
                            ". Error del sistema: I/O error 1005"),
      std::string::npos)
      << resultado.Salida;
  EXPECT_NE(resultado.Salida.find("cambiado=0"), std::string::npos) << resultado.Salida;
  EXPECT_NE(resultado.Salida.find("pendiente=0"), std::string::npos) << resultado.Salida;
  // Beside it, only the recovery of the change whose arrival on the disk is in doubt.
  EXPECT_EQ(Entradas(exfat.Carpeta()), 2u);
  EXPECT_TRUE(fs::exists(ostrel::RutaRecuperacion(datos)));
}

// A file with a second hard link is saved in place, after a safety copy. Without a usable
// per-user folder (no HOME, XDG_DATA_HOME a file or in a folder the user may not write) the
// copy still has a safe place beside the file, in a folder the user can write.
TEST_F(GuardadoSistema, AHardLinkedFileWithNoUsablePerUserFolderIsStillSaved) {
  const fs::path enlace = carpeta / "Enlace.DAT";
  prueba::TCarpetaTemporal ajena;  // root's, where the user may not make anything
  ::chmod(ajena.Ruta().c_str(), 0755);
  struct {
    const char* caso;
    std::optional<std::string> home, xdg;
  } casos[] = {
      {"no HOME, no XDG_DATA_HOME", std::nullopt, std::nullopt},
      {"XDG_DATA_HOME names a file", std::nullopt, (carpeta / "un-fichero").string()},
      {"XDG_DATA_HOME in a folder the user may not write", std::nullopt,
       (ajena / "datos").string()},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    fs::remove(enlace);
    prueba::EscribeBytes(fichero, antiguo);
    ::chmod(fichero.c_str(), 0666);
    fs::create_hard_link(fichero, enlace);
    prueba::EscribeBytes(carpeta / "un-fichero", "");
    const std::string nuevos = antiguo + Bytes(AvisoMarcado(3));
    const int codigo = prueba::EnProcesoSinPrivilegios([&] {
      for (const auto& [nombre, valor] :
           {std::pair{"HOME", caso.home}, {"XDG_DATA_HOME", caso.xdg}})
        if (valor)
          ::setenv(nombre, valor->c_str(), 1);
        else
          ::unsetenv(nombre);
      ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
      ostrel::TObjAvisos lista;
      lista.Inicializa(ostrel::MaxAvisos);
      lista.Carga(fichero);
      lista.Anade(AvisoMarcado(3));
      try {
        lista.Guarda(fichero);
      } catch (const ostrel::TError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(prueba::LeeBytes(fichero) == nuevos);
    EXPECT_TRUE(prueba::LeeBytes(enlace) == nuevos);
    EXPECT_EQ(fs::hard_link_count(fichero), 2u);
    fs::remove(carpeta / "un-fichero");
    EXPECT_EQ(FicherosEnCarpeta(), 2u) << NombresEnCarpeta();
  }
}

// Neither beside the file (a folder the user may not write) nor in a per-user folder: the
// in-place save cannot be protected, and the error says exactly why; the file is untouched.
TEST_F(GuardadoSistema, WithNoSafePlaceForTheCopyTheErrorSaysWhy) {
  prueba::TCarpetaTemporal cerrada;  // root's: the user may write the file, not the folder
  ::chmod(cerrada.Ruta().c_str(), 0755);
  const fs::path datos = cerrada / "Ostrel.DAT";
  prueba::EscribeBytes(datos, antiguo);
  ::chmod(datos.c_str(), 0666);
  fs::create_hard_link(datos, cerrada / "Enlace.DAT");
  prueba::EscribeBytes(carpeta / "un-fichero", "");
  const std::string carpetaEntre = "\"" + cerrada.Ruta().string() + "\"";
  struct {
    const char* caso;
    std::optional<std::string> xdg;
    std::string porque;
  } casos[] = {
      {"no HOME, no XDG_DATA_HOME", std::nullopt,
       "no hay carpeta de datos del usuario: ni XDG_DATA_HOME ni HOME dan una ruta absoluta"},
      {"XDG_DATA_HOME names a file", (carpeta / "un-fichero").string(),
       "no se puede crear la carpeta de datos del usuario \"" +
           (carpeta / "un-fichero" / "ostrel").string() + "\": \"" +
           (carpeta / "un-fichero").string() + "\" es un fichero, no una carpeta"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const std::string esperado =
        ostrel::TErrorEntradaSalida(5, ostrel::TextoSinSitioParaCopia(cerrada.Ruta(), caso.porque))
            .what();
    const int codigo = prueba::EnProcesoSinPrivilegios([&] {
      ::unsetenv("HOME");
      if (caso.xdg)
        ::setenv("XDG_DATA_HOME", caso.xdg->c_str(), 1);
      else
        ::unsetenv("XDG_DATA_HOME");
      ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
      ostrel::TObjAvisos lista;
      lista.Inicializa(ostrel::MaxAvisos);
      lista.Carga(datos);
      lista.Anade(AvisoMarcado(3));
      try {
        lista.Guarda(datos);
      } catch (const ostrel::TErrorEntradaSalida& error) {
        if (error.what() == esperado) return 0;
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
      }
      return 1;
    });
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(prueba::LeeBytes(datos) == antiguo);
    EXPECT_EQ(Entradas(cerrada.Ruta()), 2u);
  }
}

}  // namespace

// The in-place save and the repair at the next start, driven in processes of their own: the
// save killed at one chosen system call, as a power cut would, the file then changed by
// someone else or started by another user. Whatever happens, no notice is lost: the file
// holds the old list or the new one, a copy is applied only over the state it was made for,
// and every user of the file finds it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "aviso_prueba.h"
#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/lista_avisos.h"
#include "avisos/obj_avisos.h"
#include "carpeta_temporal.h"
#include "proceso.h"

namespace {

namespace fs = std::filesystem;

// The first line of the driver: what opening found.
struct TAbierta {
  bool Completado = false;
  int Avisos = -1;
  std::string Apartada;
  int Motivo = -1;
};

TAbierta LeeAbierta(const std::string& salida) {
  TAbierta abierta;
  const std::string linea = salida.substr(0, salida.find('\n'));
  const auto valor = [&](const std::string& clave) {
    const auto desde = linea.find(clave + "=");
    if (desde == std::string::npos) return std::string();
    const auto inicio = desde + clave.size() + 1;
    return linea.substr(inicio, linea.find(' ', inicio) - inicio);
  };
  abierta.Completado = valor("completado") == "1";
  const std::string avisos = valor("avisos");
  abierta.Avisos = avisos.empty() ? -1 : std::stoi(avisos);
  abierta.Apartada = valor("apartada");
  const std::string motivo = valor("motivo");
  abierta.Motivo = motivo.empty() ? -1 : std::stoi(motivo);
  return abierta;
}

struct GuardadoEnSitio : ::testing::Test {
  prueba::TCarpetaTemporal carpeta;
  fs::path fichero = carpeta / "Ostrel.DAT";
  fs::path enlace = carpeta / "Otro.DAT";  // a second link: every save is made in place
  fs::path usuario = carpeta / "usuario";
  std::string viejo, nuevo;

  void SetUp() override {
    ASSERT_EQ(Ejecuta({"inserta:viejo", "guarda"}).Codigo, 0);
    viejo = prueba::LeeBytes(fichero);
    ASSERT_EQ(Ejecuta({"inserta:nuevo", "guarda"}).Codigo, 0);
    nuevo = prueba::LeeBytes(fichero);
    ASSERT_EQ(nuevo.size(), 2 * viejo.size());
    prueba::EscribeBytes(fichero, viejo);
    fs::create_hard_link(fichero, enlace);
  }

  prueba::TOrden Orden(std::vector<std::string> pasos,
                       std::optional<prueba::TFalla> falla = std::nullopt) const {
    prueba::TOrden orden;
    orden.Argumentos = {prueba::ProgramaLista().string(), fichero.string()};
    for (auto& paso : pasos) orden.Argumentos.push_back(std::move(paso));
    orden.Entorno = {{"XDG_DATA_HOME", usuario.string()}};
    if (falla) {
      const auto entorno = prueba::EntornoFalla(*falla);
      orden.Entorno.insert(orden.Entorno.end(), entorno.begin(), entorno.end());
    }
    return orden;
  }
  prueba::TResultado Ejecuta(std::vector<std::string> pasos,
                             std::optional<prueba::TFalla> falla = std::nullopt) const {
    return prueba::Ejecuta(Orden(std::move(pasos), std::move(falla)));
  }
  // The changes an earlier run left unsaved, kept in the user's folder: each run starts
  // without them, so that it makes the same calls as the one that counted them.
  void SinRecuperacion() const {
    std::error_code ignorado;
    fs::remove(ostrel::RutaRecuperacion(fichero), ignorado);
  }
  // The save of the new notice (or of those steps), killed at that call.
  void GuardaYMuere(const std::string& llamada, long vez, const std::string& ruta,
                    std::vector<std::string> pasos = {"inserta:nuevo", "guarda"}) const {
    SinRecuperacion();
    const auto resultado = Ejecuta(std::move(pasos), prueba::TFalla{llamada, "", vez, ruta, true});
    ASSERT_FALSE(resultado.Plazo);
    ASSERT_EQ(resultado.Senal, SIGKILL) << resultado.Salida << resultado.Errores;
  }
  // How many times the in-place save makes that call on paths under `ruta`.
  long Cuenta(const std::string& llamada, const std::string& ruta,
              std::vector<std::string> pasos = {"inserta:nuevo", "guarda"}) const {
    SinRecuperacion();
    auto orden = Orden(std::move(pasos));
    orden.Entorno.push_back({"LD_PRELOAD", prueba::BibliotecaFalla().string()});
    orden.Entorno.push_back({"OSTREL_FALLA_LLAMADA", llamada});
    orden.Entorno.push_back({"OSTREL_FALLA_RUTA", ruta});
    orden.Entorno.push_back({"OSTREL_FALLA_CUENTA", (carpeta / "cuenta").string()});
    const auto resultado = prueba::Ejecuta(orden);
    EXPECT_EQ(resultado.Codigo, 0) << resultado.Salida << resultado.Errores;
    long n = -1;
    std::ifstream(carpeta / "cuenta") >> n;
    fs::remove(carpeta / "cuenta");
    return n;
  }
  // What this program may leave beside the file: nothing once a start has put it right.
  std::vector<std::string> RestosJunto() const {
    std::vector<std::string> restos;
    for (const auto& e : fs::directory_iterator(carpeta.Ruta())) {
      const std::string nombre = e.path().filename().string();
      // The changes of a killed run wait for the user in their recovery: not a save's remains.
      if (e.path() == ostrel::RutaRecuperacion(fichero)) continue;
      if (nombre.rfind("Ostrel.DAT.", 0) == 0 || nombre.rfind(".Ostrel.DAT", 0) == 0)
        restos.push_back(nombre);
    }
    return restos;
  }
};

// A kill at any call of the in-place save, the copy's own calls included (a copy cut short
// must never count), leaves the old list or the new one, and the next start reads it whole.
TEST_F(GuardadoEnSitio, AnInPlaceSaveKilledAtAnyOfItsCallsLosesNoNotice) {
  const std::string enCarpeta = carpeta.Ruta().string() + "*";
  for (const char* llamada :
       {"open", "write", "fsync", "rename", "ftruncate", "fchown", "fchmod", "close", "unlink"}) {
    const long veces = Cuenta(llamada, enCarpeta);
    prueba::EscribeBytes(fichero, viejo);
    for (long vez = 1; vez <= veces; ++vez) {
      SCOPED_TRACE(std::string(llamada) + " #" + std::to_string(vez));
      GuardaYMuere(llamada, vez, enCarpeta);
      const auto despues = Ejecuta({});
      ASSERT_EQ(despues.Codigo, 0) << despues.Salida << despues.Errores;
      const TAbierta abierta = LeeAbierta(despues.Salida);
      const std::string queda = prueba::LeeBytes(fichero);
      EXPECT_TRUE(queda == viejo || queda == nuevo) << queda.size() << " bytes";
      EXPECT_EQ(abierta.Avisos, queda == nuevo ? 2 : 1) << despues.Salida;
      EXPECT_TRUE(abierta.Apartada.empty()) << despues.Salida;
      EXPECT_EQ(prueba::LeeBytes(enlace), queda);
      EXPECT_EQ(RestosJunto(), std::vector<std::string>{});
      prueba::EscribeBytes(fichero, viejo);
    }
  }
}

// The repair at the next start killed at any of its calls: the start after it still completes
// the save, and nothing is lost on the way.
TEST_F(GuardadoEnSitio, ARepairKilledAtAnyOfItsCallsIsCompletedByTheNextStart) {
  // Killed at the first write of the file itself: the copy is whole, the file still the old.
  GuardaYMuere("write", 1, fichero.string());
  const fs::path copia = carpeta / ".Ostrel.DAT.copia";
  ASSERT_TRUE(fs::exists(copia));
  const std::string bytesCopia = prueba::LeeBytes(copia);
  const auto repon = [&] {
    SinRecuperacion();
    prueba::EscribeBytes(fichero, viejo);
    prueba::EscribeBytes(copia, bytesCopia);
  };
  const std::string enCarpeta = carpeta.Ruta().string() + "*";
  for (const char* llamada : {"open", "write", "fsync", "ftruncate", "close", "unlink"}) {
    repon();
    const long veces = Cuenta(llamada, enCarpeta, {});
    for (long vez = 1; vez <= veces; ++vez) {
      SCOPED_TRACE(std::string(llamada) + " #" + std::to_string(vez));
      repon();
      const auto muerto = Ejecuta({}, prueba::TFalla{llamada, "", vez, enCarpeta, true});
      ASSERT_FALSE(muerto.Plazo);
      ASSERT_EQ(muerto.Senal, SIGKILL) << muerto.Salida << muerto.Errores;
      const std::string entre = prueba::LeeBytes(fichero);
      EXPECT_TRUE(entre.size() >= viejo.size() && entre.size() <= nuevo.size()) << entre.size();
      const auto despues = Ejecuta({});
      ASSERT_EQ(despues.Codigo, 0) << despues.Salida << despues.Errores;
      EXPECT_EQ(LeeAbierta(despues.Salida).Avisos, 2) << despues.Salida;
      EXPECT_EQ(prueba::LeeBytes(fichero), nuevo);
      EXPECT_EQ(prueba::LeeBytes(enlace), nuevo);
      EXPECT_EQ(RestosJunto(), std::vector<std::string>{});
    }
  }
}

// A save cut short, then the file replaced by another list (moved away and saved anew, or
// saved by another user): the next start, which changes nothing, writes nothing; the copy is
// kept where the user is told, as a list that can be read.
TEST_F(GuardadoEnSitio, ACopyMadeForAnotherStateOfTheFileIsNeverApplied) {
  // Killed at the first write of the file itself: the copy is whole, the file still the old.
  GuardaYMuere("write", 1, fichero.string());
  ASSERT_EQ(prueba::LeeBytes(fichero), viejo);
  fs::rename(fichero, carpeta / "Antiguo.DAT");
  ASSERT_EQ(Ejecuta({"inserta:otra", "guarda"}).Codigo, 0);
  const std::string otra = prueba::LeeBytes(fichero);
  ASSERT_EQ(otra.size(), viejo.size());

  const auto despues = Ejecuta({});
  ASSERT_EQ(despues.Codigo, 0) << despues.Salida;
  const TAbierta abierta = LeeAbierta(despues.Salida);
  EXPECT_FALSE(abierta.Completado);
  EXPECT_EQ(prueba::LeeBytes(fichero), otra);
  ASSERT_FALSE(abierta.Apartada.empty()) << despues.Salida;
  // What was set aside is the list the cut-short save was writing, as a data file.
  EXPECT_EQ(prueba::LeeBytes(abierta.Apartada), nuevo);
  // Told once: the next start finds nothing more.
  const auto otraVez = Ejecuta({});
  EXPECT_TRUE(LeeAbierta(otraVez.Salida).Apartada.empty()) << otraVez.Salida;
  EXPECT_EQ(prueba::LeeBytes(fichero), otra);
}

// A save cut short, then the file replaced by another one that happens to hold the same bytes
// (a new file, another inode): the copy was made for the file it was rewriting, not for those
// bytes, and is never applied to another.
TEST_F(GuardadoEnSitio, ACopyIsAppliedOnlyToTheVeryFileItsSaveWasRewriting) {
  GuardaYMuere("write", 1, fichero.string());
  ASSERT_EQ(prueba::LeeBytes(fichero), viejo);
  const fs::path otro = carpeta / "Otro-nuevo.DAT";
  prueba::EscribeBytes(otro, viejo);
  fs::rename(otro, fichero);  // the second link keeps the file the save was rewriting

  const auto despues = Ejecuta({});
  ASSERT_EQ(despues.Codigo, 0) << despues.Salida;
  const TAbierta abierta = LeeAbierta(despues.Salida);
  EXPECT_FALSE(abierta.Completado) << despues.Salida;
  EXPECT_EQ(prueba::LeeBytes(fichero), viejo);
  EXPECT_EQ(abierta.Motivo, static_cast<int>(ostrel::TMotivoApartada::FicheroCambiado));
  ASSERT_FALSE(abierta.Apartada.empty()) << despues.Salida;
  EXPECT_EQ(prueba::LeeBytes(abierta.Apartada), nuevo);
}

// A copy of an earlier version (the checksummed one that did not name its file; the list
// itself before that) or a damaged one (a bit flipped, cut short): never applied; the start
// says which it was, and what it keeps aside as a list is a list, the records alone.
TEST_F(GuardadoEnSitio, AnEarlierVersionsOrADamagedCopyIsToldAsSuch) {
  GuardaYMuere("write", 1, fichero.string());
  const fs::path copia = carpeta / ".Ostrel.DAT.copia";
  const std::string entera = prueba::LeeBytes(copia);
  // The earlier header: its own mark, no identity, its own hash.
  std::string anterior = entera;
  anterior.replace(0, 8, "OstrelC1");
  anterior.erase(8 + 4 * 8, 3 * 8);
  const std::uint64_t suma = ostrel::SumaBytes(anterior.data(), 8 + 4 * 8);
  std::string sello;
  for (int i = 0; i < 8; ++i) sello += static_cast<char>((suma >> (8 * i)) & 0xFF);
  anterior.insert(8 + 4 * 8, sello);
  std::string volteada = entera;
  volteada[volteada.size() / 2] = static_cast<char>(volteada[volteada.size() / 2] ^ 1);
  using M = ostrel::TMotivoApartada;
  const struct {
    const char* caso;
    std::string bytes;
    M motivo;
  } casos[] = {{"the checksummed copy before", anterior, M::VersionAnterior},
               {"the list itself, as the first copies were", nuevo, M::VersionAnterior},
               {"a bit flipped", volteada, M::Estropeada},
               {"cut short", entera.substr(0, entera.size() - 100), M::Estropeada}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    prueba::EscribeBytes(fichero, viejo);
    prueba::EscribeBytes(copia, caso.bytes);
    const auto despues = Ejecuta({});
    ASSERT_EQ(despues.Codigo, 0) << despues.Salida;
    const TAbierta abierta = LeeAbierta(despues.Salida);
    EXPECT_FALSE(abierta.Completado) << despues.Salida;
    EXPECT_EQ(prueba::LeeBytes(fichero), viejo);
    EXPECT_EQ(abierta.Motivo, static_cast<int>(caso.motivo)) << despues.Salida;
    ASSERT_FALSE(abierta.Apartada.empty()) << despues.Salida;
    const std::string nombre = fs::path(abierta.Apartada).filename().string();
    if (caso.motivo == M::VersionAnterior) {
      EXPECT_EQ(nombre.rfind("Ostrel.DAT.copia-de-seguridad-", 0), 0u) << nombre;
      EXPECT_EQ(prueba::LeeBytes(abierta.Apartada), nuevo);
    } else {
      // Kept as it was, under a name that does not call it a list.
      EXPECT_EQ(nombre.rfind("Ostrel.DAT.copia-estropeada-", 0), 0u) << nombre;
      EXPECT_EQ(prueba::LeeBytes(abierta.Apartada), caso.bytes);
    }
    EXPECT_FALSE(fs::exists(copia));
    fs::remove(abierta.Apartada);
  }
}

// The start that sets a copy aside, killed at any of its calls: no temporary file of it is
// left once a start has run, and the list is kept aside once.
TEST_F(GuardadoEnSitio, ASettingAsideKilledAtAnyCallLeavesNoTemporaries) {
  GuardaYMuere("write", 1, fichero.string());
  const fs::path copia = carpeta / ".Ostrel.DAT.copia";
  const std::string bytesCopia = prueba::LeeBytes(copia);
  prueba::EscribeBytes(fichero, viejo + viejo);  // another state: the copy is set aside
  const std::string otra = prueba::LeeBytes(fichero);
  const auto repon = [&] {
    for (const auto& resto : RestosJunto()) fs::remove(carpeta / resto);
    prueba::EscribeBytes(fichero, otra);
    prueba::EscribeBytes(copia, bytesCopia);
  };
  const std::string enCarpeta = carpeta.Ruta().string() + "*";
  for (const char* llamada : {"open", "write", "fsync", "rename", "fchown", "fchmod", "close"}) {
    repon();
    const long veces = Cuenta(llamada, enCarpeta, {});
    for (long vez = 1; vez <= veces; ++vez) {
      SCOPED_TRACE(std::string(llamada) + " #" + std::to_string(vez));
      repon();
      const auto muerto = Ejecuta({}, prueba::TFalla{llamada, "", vez, enCarpeta, true});
      ASSERT_FALSE(muerto.Plazo);
      ASSERT_EQ(muerto.Senal, SIGKILL) << muerto.Salida << muerto.Errores;
      const auto despues = Ejecuta({});
      ASSERT_EQ(despues.Codigo, 0) << despues.Salida << despues.Errores;
      EXPECT_EQ(prueba::LeeBytes(fichero), otra);
      int listas = 0;
      for (const auto& resto : RestosJunto()) {
        EXPECT_EQ(resto.find(".nuevo-"), std::string::npos) << resto;
        if (resto.find(".copia-de-seguridad-") != std::string::npos) {
          ++listas;
          EXPECT_EQ(prueba::LeeBytes(carpeta / resto), nuevo);
        }
      }
      EXPECT_EQ(listas, 1) << despues.Salida;
    }
  }
}

// Another user of the file (here its owner, an ordinary user) starts after root's in-place
// save was cut short half-way: the copy beside the file has the file's owner, group and mode,
// a read-only look sees the list the save was writing, and that user's start completes it.
TEST_F(GuardadoEnSitio, AnotherUserFindsTheCopyOfASaveCutShortAndCompletesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to save a file another user owns";
  const uid_t otro = prueba::UsuarioSinPrivilegios;
  ASSERT_EQ(::chown(fichero.c_str(), otro, otro), 0);
  ASSERT_EQ(::chmod(fichero.c_str(), 0640), 0);
  const fs::path copia = carpeta / ".Ostrel.DAT.copia";
  // The old notice deleted, two new ones saved: killed at the second write of the file, whose
  // first record is already the new one.
  const std::vector<std::string> pasos = {"borra:1", "inserta:a", "inserta:b", "guarda"};
  const fs::path patron = carpeta / "Patron.DAT";
  prueba::EscribeBytes(patron, viejo);
  auto entero = Orden(pasos);
  entero.Argumentos[1] = patron.string();
  ASSERT_EQ(prueba::Ejecuta(entero).Codigo, 0);
  const std::string nuevos = prueba::LeeBytes(patron);
  GuardaYMuere("write", 2, fichero.string(), pasos);
  const std::string roto = prueba::LeeBytes(fichero);
  ASSERT_NE(roto, viejo);
  ASSERT_NE(roto, nuevos);
  struct stat datos {};
  ASSERT_EQ(::stat(copia.c_str(), &datos), 0) << copia;
  EXPECT_EQ(datos.st_uid, otro);
  EXPECT_EQ(datos.st_gid, otro);
  EXPECT_EQ(datos.st_mode & 07777, 0640u);

  auto avisos = std::make_unique<ostrel::TObjAvisos>();
  avisos->Inicializa(ostrel::MaxAvisos);
  avisos->Carga(fichero, ostrel::TModoLectura::SoloLectura);
  EXPECT_EQ(avisos->NumAvisos(), 2);
  EXPECT_EQ(prueba::LeeBytes(fichero), roto) << "a look writes nothing";

  // The listing tool run by that user: the list the save was writing, and nothing written.
  const fs::path listado = carpeta / "ostrel-lista";
  fs::copy_file(OSTREL_LISTADO, listado);
  fs::permissions(listado, fs::perms(0755));
  prueba::TOrden lista;
  lista.Argumentos = {listado.string(), "--hoy", "2024-03-20", fichero.string()};
  lista.Usuario = otro;
  lista.Entorno = {{"XDG_DATA_HOME", (carpeta / "otro").string()}};
  const auto visto = prueba::Ejecuta(lista);
  EXPECT_EQ(visto.Codigo, 0) << visto.Errores;
  EXPECT_NE(visto.Salida.find("TOTAL: 2 avisos."), std::string::npos) << visto.Salida;
  EXPECT_EQ(prueba::LeeBytes(fichero), roto) << "a look writes nothing";

  auto orden = Orden({});
  orden.Usuario = otro;
  orden.Entorno = {{"XDG_DATA_HOME", (carpeta / "otro").string()}};
  const auto resultado = prueba::Ejecuta(orden);
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Salida << resultado.Errores;
  const TAbierta abierta = LeeAbierta(resultado.Salida);
  EXPECT_TRUE(abierta.Completado) << resultado.Salida;
  EXPECT_EQ(abierta.Avisos, 2);
  EXPECT_EQ(prueba::LeeBytes(fichero), nuevos);
  EXPECT_FALSE(fs::exists(copia));
}

// A data file swapped for a 4 GiB sparse one: a change, told without reading it; the in-place
// save refuses to read it whole too. Measured in a child: its peak memory stays small.
TEST_F(GuardadoEnSitio, AFileLargerThanAnyListIsAChangeAndIsNeverReadWhole) {
  const fs::path enorme = carpeta / "Enorme.DAT";
  { std::ofstream(enorme, std::ios::binary) << "x"; }
  fs::resize_file(enorme, std::uintmax_t{4} << 30);
  fs::create_hard_link(enorme, carpeta / "Enorme2.DAT");  // so that a save is made in place
  const pid_t hijo = ::fork();
  if (hijo == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    // A read of the whole file would fail here rather than take the machine's memory.
    const rlimit limite{rlim_t{1} << 30, rlim_t{1} << 30};
    ::setrlimit(RLIMIT_AS, &limite);
#endif
    int codigo = 0;
    try {
      ostrel::TListaAvisos lista([] {
        return ostrel::TFecha{std::chrono::year{2024}, std::chrono::March, std::chrono::day{20}};
      });
      lista.Abre(fichero, ostrel::TModoLectura::SoloLectura);
      fs::rename(enorme, fichero);  // the link keeps its own copy of the old list
      if (!lista.CambiadoFuera()) codigo = 1;
      ostrel::TAviso aviso = prueba::Aviso(1, 1, 2030, 0, false, 0, 0, "x");
      try {
        ostrel::EscribeFicheroDatos(fichero, &aviso, 1);
        codigo = 2;
      } catch (const ostrel::TErrorFicheroBloqueado&) {
      }
      if (fs::file_size(fichero) != std::uintmax_t{4} << 30) codigo = 3;
    } catch (...) {
      codigo = 4;
    }
    ::_exit(codigo);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << "1 not a change, 2 written, 3 cut, 4 threw";
  rusage uso{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &uso), 0);
  EXPECT_LT(uso.ru_maxrss, 256 * 1024) << "peak KiB";
}

}  // namespace

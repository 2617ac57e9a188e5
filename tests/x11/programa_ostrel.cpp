#include "programa_ostrel.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "aviso_prueba.h"
#include "proceso.h"

namespace ostrel::x11 {

TAviso Aviso(int dia, int mes, int ano, int antelacion, int repeticion, int unidad,
             const std::string& texto) {
  return prueba::Aviso(dia, mes, ano, antelacion, repeticion > 0, repeticion, unidad, texto);
}

std::string Bytes(const std::vector<TAviso>& avisos) {
  std::string bytes;
  for (TAviso aviso : avisos) {
    IntercambiaOrdenSiHaceFalta(aviso);
    bytes.append(reinterpret_cast<const char*>(&aviso), sizeof aviso);
  }
  return bytes;
}

TProgramaOstrel::TProgramaOstrel(const std::filesystem::path& carpeta,
                                 const std::filesystem::path& registro)
    : FCarpeta(carpeta), FRegistro(registro) {
  std::filesystem::create_directories(FCarpeta / "programa");
  for (const char* sub : {"casa", "casa/datos", "casa/config", "casa/cache", "casa/ejecucion"})
    std::filesystem::create_directories(FCarpeta / sub);
  std::filesystem::permissions(FCarpeta / "casa/ejecucion", std::filesystem::perms::owner_all);
  FPrograma = FCarpeta / "programa" / "Ostrel";
  // OSTREL_X11_PROGRAMA runs the suite on another build of the program, an older one say.
  const char* otro = std::getenv("OSTREL_X11_PROGRAMA");
  std::filesystem::copy_file(otro && *otro ? otro : OSTREL_PROGRAMA, FPrograma,
                             std::filesystem::copy_options::overwrite_existing);
}

TProgramaOstrel::~TProgramaOstrel() { Termina(FPid); }

void TProgramaOstrel::EscribeDatos(const std::string& bytes) {
  std::ofstream(FCarpeta / "programa" / "Ostrel.DAT", std::ios::binary) << bytes;
}

std::filesystem::path TProgramaOstrel::RutaDatos() const {
  return FCarpeta / "programa" / "Ostrel.DAT";
}

std::optional<std::string> TProgramaOstrel::Datos() const {
  std::ifstream fichero(RutaDatos(), std::ios::binary);
  if (!fichero) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(fichero), {});
}

void TProgramaOstrel::Arranca(const std::string& pantalla, const std::vector<std::string>& extra) {
  FPid = Lanza({FPrograma.string()}, Entorno(pantalla, (FCarpeta / "casa").string(), extra),
               FRegistro);
}

pid_t TProgramaOstrel::ArrancaOtraCopia(const std::string& pantalla,
                                        const std::filesystem::path& registro, bool otroUsuario,
                                        const std::vector<std::string>& extra) {
  namespace fs = std::filesystem;
  if (!otroUsuario)
    return Lanza({FPrograma.string()}, Entorno(pantalla, (FCarpeta / "casa").string(), extra),
                 registro);
  const fs::path casa = FCarpeta / "casa-otro";
  for (const char* sub : {"", "/datos", "/config", "/cache", "/ejecucion"}) {
    fs::create_directories(casa.string() + sub);
    if (::chown((casa.string() + sub).c_str(), 65534, 65534) != 0)
      throw std::runtime_error("chown " + casa.string() + sub);
  }
  fs::permissions(casa / "ejecucion", fs::perms::owner_all);
  // The way to the program and its data file, open to that user; the file writable, as a list
  // two users share is.
  const auto abierta = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                       fs::perms::others_read | fs::perms::others_exec;
  for (const fs::path& carpeta : {FCarpeta, FCarpeta / "programa"})
    fs::permissions(carpeta, abierta);
  const fs::path datos = FCarpeta / "programa" / "Ostrel.DAT";
  if (fs::exists(datos))
    fs::permissions(datos, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read |
                               fs::perms::others_write);
  // The fixed clock is given to the program alone, once it runs as that user: preloaded into
  // setpriv, it would hand the program root's shared memory.
  std::vector<std::string> entorno = Entorno(pantalla, casa.string(), extra);
  std::vector<std::string> orden = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                    "--clear-groups", "/usr/bin/env"};
  for (const std::string& variable : entorno)
    if (variable.starts_with("LD_PRELOAD=") || variable.starts_with("FAKETIME"))
      orden.push_back(variable);
  std::erase_if(entorno, [](const std::string& variable) {
    return variable.starts_with("LD_PRELOAD=") || variable.starts_with("FAKETIME");
  });
  orden.push_back(FPrograma.string());
  return Lanza(orden, entorno, registro);
}

std::vector<std::string> TProgramaOstrel::Entorno(const std::string& pantalla,
                                                  const std::string& casa,
                                                  const std::vector<std::string>& extra) const {
  std::vector<std::string> entorno = {
      "PATH=/usr/bin:/bin",
      "DISPLAY=" + pantalla,
      "QT_QPA_PLATFORM=xcb",
      "QT_XCB_GL_INTEGRATION=none",
      "HOME=" + casa,
      "XDG_DATA_HOME=" + casa + "/datos",
      "XDG_CONFIG_HOME=" + casa + "/config",
      "XDG_CACHE_HOME=" + casa + "/cache",
      "XDG_RUNTIME_DIR=" + casa + "/ejecucion",
      // No session bus and no sound server unless a case starts its own.
      "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
      "PULSE_SERVER=unix:" + (FCarpeta / "sin-sonido").string(),
      "LANG=C.UTF-8",
      "TZ=UTC",
      // The day is fixed from outside: the program reads the system's clock as always.
      std::string("LD_PRELOAD=") + OSTREL_FAKETIME,
      std::string("FAKETIME=@") + DiaDeLasPruebas,
      "FAKETIME_DONT_FAKE_MONOTONIC=1",
  };
  // A sanitized build would refuse the preloaded clock library ahead of its runtime; its leak
  // suppressions come from the test's own environment.
  std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (const char* propias = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + propias;
  entorno.push_back(asan);
  if (const char* lsan = std::getenv("LSAN_OPTIONS"))
    entorno.push_back(std::string("LSAN_OPTIONS=") + lsan);
  // OSTREL_X11_QT_LOGGING gives the program Qt's logging rules, e.g. "qt.qpa.input*=true" to
  // see in ostrel.log which X input events it was given.
  if (const char* reglas = std::getenv("OSTREL_X11_QT_LOGGING"))
    entorno.push_back(std::string("QT_LOGGING_RULES=") + reglas);
  // A case's own setting takes the place of the default one of the same name.
  for (const std::string& propia : extra) {
    const std::string nombre = propia.substr(0, propia.find('=') + 1);
    std::erase_if(entorno, [&](const std::string& e) { return e.starts_with(nombre); });
    entorno.push_back(propia);
  }
  // libfaketime takes FAKETIME over a clock file: a case whose clock is a file goes without it.
  if (std::ranges::any_of(
          extra, [](const std::string& e) { return e.starts_with("FAKETIME_TIMESTAMP_FILE="); }))
    std::erase_if(entorno, [](const std::string& e) { return e.starts_with("FAKETIME="); });
  return entorno;
}

std::optional<int> TProgramaOstrel::EsperaFin() {
  const auto estado = x11::EsperaFin(FPid, 20s);
  if (estado) FPid = -1;
  return estado;
}

bool TProgramaOstrel::Vivo() {
  if (FPid <= 0) return false;
  if (x11::EsperaFin(FPid, 0ms)) FPid = -1;
  return FPid > 0;
}

}  // namespace ostrel::x11

namespace ostrel::x11 {

void TProgramaOstrel::Mata() {
  if (FPid <= 0) return;
  ::kill(FPid, SIGKILL);
  x11::EsperaFin(FPid, 20s);
  FPid = -1;
}

}  // namespace ostrel::x11

namespace ostrel::x11 {

void TProgramaOstrel::Senal(int senal) {
  if (FPid > 0) ::kill(FPid, senal);
}

}  // namespace ostrel::x11

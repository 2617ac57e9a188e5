// Start-up benchmark: from process start to the first painted frame of the main window with
// 150 notices, against the least Qt program that shows the same texts in a QTableWidget and a
// bare Qt window; and the peak memory of each. Beside them the login check (ostrel-lista
// --si-hay-avisos on the same file), start to end, against /bin/true. All run interleaved,
// run after run.
// Usage: medir_arranque [--x11] <runs> <arranque_ostrel> <arranque_tabla> <arranque_vacio>
//        <ostrel-lista>
// --x11 starts a private Xvfb (with -noreset, so no run waits for the server to reset after the
// previous client) and measures on the xcb platform; otherwise Qt's platform is taken from
// QT_QPA_PLATFORM (offscreen when unset).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "avisos/fecha.h"
#include "avisos/obj_avisos.h"
#include "avisos/ruta_datos.h"

extern char** environ;

namespace {

long long AhoraNs() {
  timespec ahora{};
  clock_gettime(CLOCK_MONOTONIC, &ahora);
  return static_cast<long long>(ahora.tv_sec) * 1000000000LL + ahora.tv_nsec;
}

// 150 notices around today: due, expired, ordinary and repeating ones that roll forward.
void EscribeAvisos(const std::string& programa) {
  using namespace std::chrono;
  const sys_days hoy{ostrel::HoyLocal()};
  ostrel::TObjAvisos avisos;
  avisos.Inicializa(ostrel::MaxAvisos);
  for (int i = 0; i < ostrel::MaxAvisos; ++i) {
    int desplazamiento = 0, repeticion = 0, unidad = 0;
    switch (i % 4) {
      case 0:
        desplazamiento = 2;
        break;  // due
      case 1:
        desplazamiento = -10 - i;
        break;  // expired
      case 2:
        desplazamiento = 30 + i;
        break;  // ordinary
      case 3:
        desplazamiento = -400 - i, repeticion = 1, unidad = i % 3;
        break;  // rolls
    }
    const year_month_day fecha{hoy + days{desplazamiento}};
    ostrel::TAviso aviso{};
    aviso.Dia = static_cast<std::uint16_t>(static_cast<unsigned>(fecha.day()));
    aviso.Mes = static_cast<std::uint16_t>(static_cast<unsigned>(fecha.month()));
    aviso.Ano = static_cast<std::uint16_t>(static_cast<int>(fecha.year()));
    aviso.Antelacion = 5;
    aviso.Repetir = repeticion > 0;
    aviso.Repeticion = static_cast<std::uint8_t>(repeticion);
    aviso.Unidad = static_cast<std::uint8_t>(unidad);
    ostrel::PonTextoAviso(aviso, "Aviso de prueba numero " + std::to_string(i + 1));
    avisos.Anade(aviso);
  }
  avisos.Guarda(ostrel::RutaJuntoAlPrograma(programa));
}

struct TMedida {
  double Ms;
  long PicoKiB;
};

// Until the first frame the program prints (`orden` alone), or until its end (`hastaElFin`,
// whose exit status may be 0 or 1, as the login check answers).
TMedida Ejecuta(const std::vector<std::string>& orden, bool hastaElFin = false) {
  const std::string& programa = orden.front();
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acciones, tubo[0]);
  std::vector<char*> argumentos;
  for (const std::string& parte : orden) argumentos.push_back(const_cast<char*>(parte.c_str()));
  argumentos.push_back(nullptr);
  pid_t hijo = 0;
  const long long inicio = AhoraNs();
  if (posix_spawn(&hijo, programa.c_str(), &acciones, nullptr, argumentos.data(), environ) != 0)
    throw std::runtime_error("cannot start " + programa);
  posix_spawn_file_actions_destroy(&acciones);
  close(tubo[1]);
  std::string salida;
  char trozo[64];
  for (ssize_t leidos; (leidos = read(tubo[0], trozo, sizeof trozo)) > 0;)
    salida.append(trozo, static_cast<std::size_t>(leidos));
  close(tubo[0]);
  int estado = 0;
  rusage uso{};
  if (wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado))
    throw std::runtime_error(programa + " did not end by itself");
  const long long fin = AhoraNs();
  if (hastaElFin) {
    if (WEXITSTATUS(estado) > 1) throw std::runtime_error(programa + " failed");
    return {static_cast<double>(fin - inicio) / 1e6, uso.ru_maxrss};
  }
  if (WEXITSTATUS(estado) != 0)
    throw std::runtime_error(programa + " did not reach its first frame");
  const long long fotograma = std::stoll(salida);
  return {static_cast<double>(fotograma - inicio) / 1e6, uso.ru_maxrss};
}

// A private X server for the run; gone with this object.
class TServidorX {
 public:
  TServidorX() {
    int tubo[2];
    if (pipe(tubo) != 0) throw std::runtime_error("pipe");
    const std::string fd = std::to_string(tubo[1]);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> orden = {"Xvfb", "-displayfd", fd,  "-noreset",   "-nolisten",
                                      "tcp",  "-screen",    "0", "1024x768x24"};
    std::vector<char*> argumentos;
    for (auto& parte : orden) argumentos.push_back(parte.data());
    argumentos.push_back(nullptr);
    if (posix_spawnp(&FPid, "Xvfb", &acciones, nullptr, argumentos.data(), environ) != 0)
      throw std::runtime_error("cannot start Xvfb");
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    std::string numero;
    char c = 0;
    while (read(tubo[0], &c, 1) == 1 && c != '\n') numero += c;
    close(tubo[0]);
    if (numero.empty()) {
      Para();
      throw std::runtime_error("Xvfb did not start");
    }
    FDisplay = ":" + numero;
  }
  ~TServidorX() { Para(); }
  TServidorX(const TServidorX&) = delete;
  TServidorX& operator=(const TServidorX&) = delete;

  const std::string& Display() const { return FDisplay; }

 private:
  void Para() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    FPid = 0;
  }

  pid_t FPid = 0;
  std::string FDisplay;
};

// The user's cache and configuration stay as they are: the programs get folders of their own.
class TCarpetaUsuario {
 public:
  TCarpetaUsuario() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "arranque-XXXXXX").string();
    if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
    FRuta = plantilla;
    for (const char* nombre : {"cache", "config", "data", "runtime"})
      std::filesystem::create_directory(FRuta / nombre);
    std::filesystem::permissions(FRuta / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CACHE_HOME", (FRuta / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FRuta / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FRuta / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (FRuta / "runtime").c_str(), 1);
  }
  ~TCarpetaUsuario() {
    std::error_code error;
    std::filesystem::remove_all(FRuta, error);
  }
  TCarpetaUsuario(const TCarpetaUsuario&) = delete;
  TCarpetaUsuario& operator=(const TCarpetaUsuario&) = delete;

 private:
  std::filesystem::path FRuta;
};

// The value at fraction `parte` of the sorted values: 0.5 the median, 0.25 and 0.75 the quartiles.
template <class T>
T Cuantil(std::vector<T> v, double parte) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(parte * static_cast<double>(v.size() - 1) + 0.5)];
}

template <class T>
T Mediana(const std::vector<T>& v) {
  return Cuantil(v, 0.5);
}

struct TSerie {
  const char* Nombre;
  std::vector<std::string> Orden;
  bool HastaElFin = false;
  std::vector<double> Ms;
  std::vector<long> KiB;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> argumentos(argv + 1, argv + argc);
  const bool x11 = !argumentos.empty() && argumentos.front() == "--x11";
  if (x11) argumentos.erase(argumentos.begin());
  if (argumentos.size() != 5) {
    std::fprintf(stderr,
                 "usage: medir_arranque [--x11] <runs> <arranque_ostrel> <arranque_tabla> "
                 "<arranque_vacio> <ostrel-lista>\n");
    return 2;
  }
  const int veces = std::max(1, std::atoi(argumentos[0].c_str()));
  const std::string datos = ostrel::RutaJuntoAlPrograma(argumentos[1]).string();
  std::vector<TSerie> series = {
      {"Ostrel, 150 notices", {argumentos[1]}, false, {}, {}},
      {"plain QTableWidget, 150", {argumentos[2]}, false, {}, {}},
      {"bare Qt window", {argumentos[3]}, false, {}, {}},
      {"login check, 150 notices", {argumentos[4], "--si-hay-avisos", datos}, true, {}, {}},
      {"/bin/true", {"/bin/true"}, true, {}, {}}};
  try {
    TCarpetaUsuario carpeta;
    std::unique_ptr<TServidorX> servidor;
    if (x11) {
      servidor = std::make_unique<TServidorX>();
      setenv("DISPLAY", servidor->Display().c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    EscribeAvisos(series[0].Orden.front());
    EscribeAvisos(series[1].Orden.front());
    for (int i = 0; i < 2; ++i)  // warm the caches, and let each program write its own
      for (const TSerie& serie : series) Ejecuta(serie.Orden, serie.HastaElFin);
    for (int i = 0; i < veces; ++i) {
      for (TSerie& serie : series) {
        const TMedida medida = Ejecuta(serie.Orden, serie.HastaElFin);
        serie.Ms.push_back(medida.Ms), serie.KiB.push_back(medida.PicoKiB);
      }
    }
    std::printf("platform %s, %d interleaved runs each, medians\n", std::getenv("QT_QPA_PLATFORM"),
                veces);
    std::printf("%-26s %11s %16s %12s\n", "", "first frame", "quartiles", "peak memory");
    for (const TSerie& serie : series) {
      if (&serie == &series[3]) std::printf("%-26s %11s\n", "", "start to end");
      std::printf("%-26s %8.1f ms %7.1f-%5.1f ms %8.1f MiB\n", serie.Nombre, Mediana(serie.Ms),
                  Cuantil(serie.Ms, 0.25), Cuantil(serie.Ms, 0.75),
                  static_cast<double>(Mediana(serie.KiB)) / 1024.0);
    }
    const double tO = Mediana(series[0].Ms), tT = Mediana(series[1].Ms), tV = Mediana(series[2].Ms);
    const double mO = static_cast<double>(Mediana(series[0].KiB)) / 1024.0,
                 mT = static_cast<double>(Mediana(series[1].KiB)) / 1024.0;
    // Beside the ratio of the medians, the median of each run's own ratio: the three programs of
    // one run met the same load, so this one moves less when the machine is busy.
    std::vector<double> rV, rT;
    for (std::size_t i = 0; i < series[0].Ms.size(); ++i) {
      rV.push_back(series[0].Ms[i] / series[2].Ms[i]);
      rT.push_back(series[0].Ms[i] / series[1].Ms[i]);
    }
    std::printf("%-26s %11s %16s\n", "", "of medians", "run by run");
    std::printf("%-26s %9.2f x %14.2f x\n", "Ostrel / bare window", tO / tV, Mediana(rV));
    std::printf("%-26s %9.2f x %14.2f x\n", "Ostrel / plain table", tO / tT, Mediana(rT));
    std::printf("%-26s %+9.1f MiB\n", "memory, Ostrel - table", mO - mT);
    const double tL = Mediana(series[3].Ms), tN = Mediana(series[4].Ms);
    std::printf("%-26s %9.2f x\n", "login check / /bin/true", tL / tN);
    std::printf("%-26s %9.2f x\n", "login check / Ostrel", tL / tO);
    std::printf("%-26s %+9.1f MiB\n", "memory, check - true",
                static_cast<double>(Mediana(series[3].KiB) - Mediana(series[4].KiB)) / 1024.0);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "medir_arranque: %s\n", error.what());
    return 1;
  }
  return 0;
}

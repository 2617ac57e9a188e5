// Start-up benchmark: from process start to the first painted frame of the main window with
// 150 notices, against a bare Qt window program; and the peak memory of both.
// Usage: medir_arranque <runs> <arranque_ostrel> <arranque_vacio>
// Qt's platform is taken from QT_QPA_PLATFORM (offscreen when unset).

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

TMedida Ejecuta(const std::string& programa) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acciones, tubo[0]);
  char* argumentos[] = {const_cast<char*>(programa.c_str()), nullptr};
  pid_t hijo = 0;
  const long long inicio = AhoraNs();
  if (posix_spawn(&hijo, programa.c_str(), &acciones, nullptr, argumentos, environ) != 0)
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
  if (wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
    throw std::runtime_error(programa + " did not reach its first frame");
  const long long fotograma = std::stoll(salida);
  return {static_cast<double>(fotograma - inicio) / 1e6, uso.ru_maxrss};
}

template <class T>
T Mediana(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: medir_arranque <runs> <arranque_ostrel> <arranque_vacio>\n");
    return 2;
  }
  const int veces = std::max(1, std::atoi(argv[1]));
  const std::string ostrel = argv[2], vacio = argv[3];
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  try {
    EscribeAvisos(ostrel);
    Ejecuta(ostrel), Ejecuta(vacio);  // warm the caches once
    std::vector<double> msOstrel, msVacio;
    std::vector<long> kibOstrel, kibVacio;
    for (int i = 0; i < veces; ++i) {
      const TMedida a = Ejecuta(ostrel), b = Ejecuta(vacio);
      msOstrel.push_back(a.Ms), kibOstrel.push_back(a.PicoKiB);
      msVacio.push_back(b.Ms), kibVacio.push_back(b.PicoKiB);
    }
    const double tO = Mediana(msOstrel), tV = Mediana(msVacio);
    const double mO = static_cast<double>(Mediana(kibOstrel)) / 1024.0,
                 mV = static_cast<double>(Mediana(kibVacio)) / 1024.0;
    std::printf("platform %s, %d runs each, medians\n", std::getenv("QT_QPA_PLATFORM"), veces);
    std::printf("%-28s %10s %12s\n", "", "first frame", "peak memory");
    std::printf("%-28s %8.1f ms %9.1f MiB\n", "Ostrel, 150 notices", tO, mO);
    std::printf("%-28s %8.1f ms %9.1f MiB\n", "bare Qt window", tV, mV);
    std::printf("%-28s %10.2fx %11.2fx\n", "ratio", tO / tV, mO / mV);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "medir_arranque: %s\n", error.what());
    return 1;
  }
  return 0;
}

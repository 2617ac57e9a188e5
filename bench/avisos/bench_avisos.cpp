// Start-up work of the core on a full data file: load 150 notices, judge and roll each one
// forward (the worst case: daily notices from year 1), build the rows, save.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "avisos/anade_fila.h"
#include "avisos/lista_avisos.h"
#include "avisos/obj_avisos.h"
#include "avisos/rejilla.h"

using namespace ostrel;
using namespace std::chrono;

namespace {

TAviso Diario(int i) {
  TAviso aviso{};
  aviso.Dia = static_cast<std::uint16_t>(1 + i % 28);
  aviso.Mes = static_cast<std::uint16_t>(1 + i % 12);
  aviso.Ano = 1;
  aviso.Antelacion = 99;
  aviso.Repetir = 1;
  aviso.Repeticion = 1;
  aviso.Unidad = static_cast<std::uint8_t>(i % 4);
  PonTextoAviso(aviso, std::string(100, static_cast<char>('a' + i % 26)));
  return aviso;
}

void CargaEvaluaGuarda(benchmark::State& estado) {
  const auto carpeta = std::filesystem::temp_directory_path() / "ostrel-bench";
  std::filesystem::create_directories(carpeta);
  const auto fichero = carpeta / "Ostrel.DAT";
  auto avisos = std::make_unique<TObjAvisos>();
  avisos->Inicializa(MaxAvisos);
  for (int i = 0; i < MaxAvisos; ++i) avisos->Anade(Diario(i));
  avisos->Guarda(fichero);
  std::string original;
  {
    std::ifstream entrada(fichero, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(entrada), {});
  }
  const TFecha hoy = year{2026} / 12 / 22;
  for (auto _ : estado) {
    TListaAvisos lista([hoy] { return hoy; });
    lista.Abre(fichero);
    lista.Guarda();
    benchmark::DoNotOptimize(lista.Rejilla());
    // The save wrote the rolled dates: give the next round the notices from year 1 again.
    estado.PauseTiming();
    std::ofstream(fichero, std::ios::binary | std::ios::trunc) << original;
    estado.ResumeTiming();
  }
  std::filesystem::remove_all(carpeta);
}
BENCHMARK(CargaEvaluaGuarda)->Unit(benchmark::kMicrosecond);

void EvaluaDiarioDesdeElAnoUno(benchmark::State& estado) {
  const TFecha hoy = year{2026} / 12 / 22;
  for (auto _ : estado) {
    TRejilla rejilla;
    TAviso aviso = Diario(0);
    aviso.Unidad = 0;
    AnadeFila(rejilla, aviso, hoy);
    benchmark::DoNotOptimize(aviso);
  }
}
BENCHMARK(EvaluaDiarioDesdeElAnoUno)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

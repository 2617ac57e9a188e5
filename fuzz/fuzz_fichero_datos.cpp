// Any bytes at all as a data file: no crash, no hang, exactly one row per whole record,
// and a save after the load gives back the same whole records. The seeds (fuzz/semillas, made
// by genera_semillas.py) go up to full and over-full files, whole and damaged.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "avisos/aviso.h"
#include "avisos/errores.h"
#include "avisos/fichero_datos.h"
#include "avisos/lista_avisos.h"
#include "avisos/obj_avisos.h"

namespace {

// Never destroyed: the clean-up at exit still needs it.
const std::filesystem::path& Carpeta() {
  static const auto* carpeta = new std::filesystem::path([] {
    // Every save flushes the file and its folder: in memory that costs next to nothing, on a
    // disk it slows the fuzzer several times over.
    std::error_code ninguno;
    const auto base = std::filesystem::is_directory("/dev/shm", ninguno)
                          ? std::filesystem::path("/dev/shm")
                          : std::filesystem::temp_directory_path();
    auto ruta = base / ("ostrel-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ruta);
    // The list's lock file goes to a per-user data folder of the fuzzer's own.
    ::setenv("XDG_DATA_HOME", (ruta / "usuario").c_str(), 1);
    std::atexit([] {
      std::error_code ignorado;
      std::filesystem::remove_all(Carpeta(), ignorado);
    });
    return ruta;
  }());
  return *carpeta;
}

std::string Lee(const std::filesystem::path& ruta) {
  std::ifstream entrada(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

void Comprueba(bool condicion) {
  if (!condicion) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  using namespace ostrel;
  using namespace std::chrono;
  // The first two bytes pick today, the rest is the file.
  if (tamano < 2) return 0;
  const TFecha hoy{sys_days{year{1990} / 1 / 1} + days{(datos[0] << 8 | datos[1]) % 40000}};
  const std::string contenido(reinterpret_cast<const char*>(datos) + 2, tamano - 2);
  const auto fichero = Carpeta() / "Ostrel.DAT";
  { std::ofstream(fichero, std::ios::binary | std::ios::trunc) << contenido; }

  static auto avisos = std::make_unique<TObjAvisos>();
  avisos->Inicializa(MaxAvisos);
  const std::size_t registros = contenido.size() / TamanoAviso;
  try {
    avisos->Carga(fichero);
  } catch (const TErrorFicheroBloqueado&) {
    Comprueba(registros > MaxAvisos && avisos->NumAvisos() == 0);
    avisos = std::make_unique<TObjAvisos>();  // a barred store stays barred
    return 0;
  }
  Comprueba(avisos->NumAvisos() == registros);
  Comprueba(avisos->Huella().Existe && avisos->Huella().Tamano == contenido.size());

  // Saving straight after loading gives back the whole records, byte for byte, and what the
  // save says it wrote is what the file now is.
  avisos->Guarda(fichero);
  Comprueba(Lee(fichero) == contenido.substr(0, registros * TamanoAviso));
  Comprueba(avisos->Huella() == HuellaFicheroDatos(fichero));

  // An insert that fits followed by deleting it changes nothing either; a full store takes none.
  avisos->Anade(avisos->Aviso(1));
  Comprueba(avisos->NumAvisos() == std::min<std::size_t>(registros + 1, MaxAvisos));
  if (avisos->NumAvisos() > registros) avisos->Borra(avisos->NumAvisos());
  avisos->Guarda(fichero);
  Comprueba(Lee(fichero) == contenido.substr(0, registros * TamanoAviso));

  // The list as the window opens it: one row per record, a later day judged as a fresh
  // start would, every row deleted again.
  TFecha dia = hoy;
  TListaAvisos lista([&dia] { return dia; });
  const TApertura apertura = lista.Abre(fichero);
  Comprueba(apertura.Cargada && lista.Rejilla().RowCount() == static_cast<int>(registros) + 1);
  Comprueba(apertura.EnLimite == lista.CuentaEnLimite());
  dia = TFecha{sys_days{hoy} + days{datos[0] % 400}};
  lista.Rejuzga();
  Comprueba(lista.Rejilla().RowCount() == static_cast<int>(registros) + 1);
  Comprueba(!lista.NecesitaGuardar());
  while (lista.NumAvisos() > 0) Comprueba(lista.Borra(1) == TNegativa::Ninguna);
  Comprueba(lista.Rejilla().RowCount() == 1);
  return 0;
}

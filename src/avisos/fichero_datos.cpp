// The file layer's algorithm: the steps of a load, a save and the repair at start, in their
// order, once for every platform. The system calls they rest on are in fichero_sistema.h.

#include "fichero_datos.h"

#include <string>

#include "errores.h"
#include "fichero_sistema.h"
#include "ruta_datos.h"

namespace ostrel {
namespace {

using sistema::TEstado;
using sistema::TFichero;

TGanchoGuardado GanchoGuardado;
TGanchoLectura GanchoLectura;

[[noreturn]] void Falla(int error) { throw TErrorEntradaSalida(sistema::Clasico(error)); }

// The seam first, then the real call: the system's error number, or 0 when it went through.
template <class F>
int Intenta(TPasoGuardado paso, F&& llamada) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(paso)) return inyectado;
  }
  return llamada() ? 0 : sistema::UltimoError();
}

template <class F>
void Paso(TPasoGuardado paso, F&& llamada) {
  if (const int error = Intenta(paso, llamada)) Falla(error);
}

[[noreturn]] void FallaUltimo() { Falla(sistema::UltimoError()); }

THuella Huella(const TEstado& estado, std::uint64_t suma) {
  return {true, estado.Tamano, estado.Modificado, suma};
}

std::filesystem::path Carpeta(const std::filesystem::path& ruta) {
  return ruta.has_parent_path() ? ruta.parent_path() : std::filesystem::path(".");
}

// The whole file, from its first byte, flushed and cut to the bytes' length.
bool ReescribeEnSitio(const TFichero& fichero, const std::string& bytes) {
  return sistema::AlPrincipio(fichero) &&
         sistema::EscribeTodo(fichero, bytes.data(), bytes.size()) &&
         sistema::Trunca(fichero, bytes.size()) && sistema::Vuelca(fichero);
}

enum class TReemplazo { Hecho, PierdeIdentidad };

// The usual save: a new file beside the target, flushed, put in the old one's place, the
// folder flushed. A failure at any step leaves the old file in its place.
TReemplazo PorReemplazo(const std::filesystem::path& destino, TFichero& actual,
                        const std::string& bytes, THuella& huella) {
  const bool existe = actual.Valido();
  const std::filesystem::path carpeta = Carpeta(destino);
  const TNombreFichero prefijo = PrefijoTemporal(destino.filename().native());
  // No new file could ever take the old one's place there, nor be removed again.
  if (sistema::CarpetaSoloAnade(carpeta)) {
    if (existe) return TReemplazo::PierdeIdentidad;
    Falla(sistema::ErrorSinPermiso());
  }
  std::filesystem::path temporal;
  TFichero nuevo;
  for (int intento = 0; !nuevo.Valido(); ++intento) {
    temporal = carpeta / (prefijo + sistema::LetrasAlAzar());
    const int error = Intenta(TPasoGuardado::Crear,
                              [&] { return sistema::CreaNuevo(temporal, actual, nuevo) == 0; });
    if (sistema::EsYaExiste(error) && intento < 100) continue;
    // A folder we may not write: the file itself may still be rewritten in place.
    if (sistema::EsSinPermiso(error) && existe) return TReemplazo::PierdeIdentidad;
    if (error) Falla(error);
  }
  bool reemplazado = false;
  try {
    if (existe && !sistema::DaIdentidad(nuevo, actual)) {
      nuevo.Suelta();
      sistema::Borra(temporal);
      return TReemplazo::PierdeIdentidad;
    }
    for (std::size_t k = 0; k < bytes.size(); k += TamanoAviso)
      Paso(TPasoGuardado::Escribir,
           [&] { return sistema::EscribeTodo(nuevo, bytes.data() + k, TamanoAviso); });
    Paso(TPasoGuardado::Volcar, [&] { return sistema::Vuelca(nuevo); });
    nuevo.Cierra();
    // Swapped rather than renamed over, where the file system can: until the folder is
    // flushed the old file stays under the temporary name, so a failure can put it back.
    bool intercambiado = false;
    if (const int error = Intenta(TPasoGuardado::Reemplazar, [&] {
          return sistema::Reemplaza(temporal, destino, actual, intercambiado);
        })) {
      // A mount point cannot be replaced, but its file can be written.
      if (!existe || !sistema::EsNoReemplazable(error)) Falla(error);
      sistema::Borra(temporal);
      return TReemplazo::PierdeIdentidad;
    }
    reemplazado = true;
    if (const int error = Intenta(TPasoGuardado::VolcarCarpeta,
                                  [&] { return sistema::VuelcaCarpeta(carpeta, false); })) {
      if (intercambiado)
        sistema::Renombra(temporal, destino);
      else if (!existe)
        sistema::Borra(destino);
      sistema::VuelcaCarpeta(carpeta, false);
      // Renamed over the old one, the new list is what the file holds now: say so, and
      // let the list know its file, so that nothing looks changed by another program.
      if (existe && !intercambiado) {
        TEstado escrito;
        const std::uint64_t suma = SumaBytes(bytes.data(), bytes.size());
        throw TErrorNuevaSinConfirmar(sistema::Clasico(error),
                                      sistema::EstadoDe(destino, escrito)
                                          ? Huella(escrito, suma)
                                          : THuella{true, bytes.size(), 0, suma});
      }
      Falla(error);
    }
    if (intercambiado) sistema::Borra(temporal);
    const std::uint64_t suma = SumaBytes(bytes.data(), bytes.size());
    TEstado escrito;
    huella = sistema::EstadoDe(destino, escrito) ? Huella(escrito, suma)
                                                 : THuella{true, bytes.size(), 0, suma};
    return TReemplazo::Hecho;
  } catch (...) {
    nuevo.Suelta();  // an open file cannot be deleted everywhere
    if (!reemplazado) sistema::Borra(temporal);
    throw;
  }
}

// Writes and flushes the copy of an in-place save; on failure nothing is left of it.
void EscribeCopia(const std::filesystem::path& copia, const std::string& bytes) {
  if (copia.empty()) Falla(sistema::ErrorSinPermiso());
  CreaCarpetaPrivada(copia.parent_path());
  const int error = Intenta(TPasoGuardado::Copia, [&] {
    TFichero fichero;
    if (!sistema::CreaCopia(copia, fichero) ||
        !sistema::EscribeTodo(fichero, bytes.data(), bytes.size()) || !sistema::Vuelca(fichero))
      return false;
    fichero.Cierra();
    return sistema::VuelcaCarpeta(copia.parent_path(), true);
  });
  if (error) {
    sistema::Borra(copia);
    Falla(error);
  }
}

// The save that keeps the file itself: the records go first to a flushed copy in the user's
// data folder, then over the file's own bytes. Should that fail, the old bytes go back; if
// even that fails, the copy stays and the next start completes the save from it.
THuella EnSitio(const std::filesystem::path& destino, const TFichero& fichero,
                const std::string& bytes) {
  std::string viejos;
  if (!sistema::AlPrincipio(fichero) || !sistema::LeeResto(fichero, viejos)) FallaUltimo();
  const std::filesystem::path copia = RutaCopiaGuardado(destino);
  EscribeCopia(copia, bytes);

  int error = sistema::AlPrincipio(fichero) ? 0 : sistema::UltimoError();
  for (std::size_t k = 0; !error && k < bytes.size(); k += TamanoAviso)
    error = Intenta(TPasoGuardado::Escribir,
                    [&] { return sistema::EscribeTodo(fichero, bytes.data() + k, TamanoAviso); });
  if (!error)
    error = Intenta(TPasoGuardado::Volcar, [&] {
      return sistema::Trunca(fichero, bytes.size()) && sistema::Vuelca(fichero);
    });
  if (!error) {
    sistema::Borra(copia);
    TEstado escrito;
    sistema::Estado(fichero, escrito);
    return Huella(escrito, SumaBytes(bytes.data(), bytes.size()));
  }
  if (!Intenta(TPasoGuardado::Restaurar, [&] { return ReescribeEnSitio(fichero, viejos); })) {
    sistema::Borra(copia);
    Falla(error);
  }
  throw TErrorEntradaSalida(sistema::Clasico(error), TextoCopiaGuardada(copia));
}

// What an interrupted save left: the copy of an in-place save is written over the file (the
// user asked for that save), and this program's temporary files beside it are removed. True
// when a save was completed.
bool Repara(const std::filesystem::path& destino, const TFichero& fichero) {
  bool completado = false;
  if (fichero.Valido()) {
    const std::filesystem::path copia = RutaCopiaGuardado(destino);
    TFichero origen = copia.empty() ? TFichero() : sistema::AbreCopia(copia);
    if (origen.Valido()) {
      std::string bytes;
      if (!sistema::LeeResto(origen, bytes) || !ReescribeEnSitio(fichero, bytes))
        throw TErrorEntradaSalida(sistema::Clasico(sistema::UltimoError()),
                                  TextoCopiaGuardada(copia));
      origen.Suelta();
      sistema::Borra(copia);
      completado = true;
    }
  }
  const std::filesystem::path carpeta = Carpeta(destino);
  for (const TNombreFichero& temporal :
       sistema::TemporalesPropios(carpeta, destino.filename().native()))
    sistema::Borra(carpeta / temporal);
  return completado;
}

}  // namespace

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }
void FijaGanchoLectura(TGanchoLectura gancho) { GanchoLectura = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo, THuella* huella, bool* completado) {
  if (huella) *huella = {};
  if (completado) *completado = false;
  if (sistema::EsCarpeta(ruta)) return SinFichero;
  const bool escritura = modo == TModoLectura::Escritura;
  TFichero fichero = sistema::AbreNormal(ruta, escritura);
  if (escritura) {
    const bool hecho = Repara(sistema::RutaFinal(ruta, fichero), fichero);
    if (completado) *completado = hecho;
  }
  if (!fichero.Valido()) return SinFichero;
  TEstado estado;
  if (!sistema::Estado(fichero, estado)) FallaUltimo();
  const std::size_t registros = static_cast<std::size_t>(estado.Tamano / TamanoAviso);
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  if (!sistema::AlPrincipio(fichero)) FallaUltimo();
  std::uint64_t suma = 0;
  for (std::size_t k = 0; k < registros; ++k) {
    if (GanchoLectura) {
      if (const int inyectado = GanchoLectura(k)) Falla(inyectado);
    }
    if (!sistema::LeeTodo(fichero, &destino[k], TamanoAviso)) FallaUltimo();
    suma = SumaBytes(&destino[k], TamanoAviso, suma);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  std::string resto;
  if (!sistema::LeeResto(fichero, resto)) FallaUltimo();
  if (!resto.empty()) suma = SumaBytes(resto.data(), resto.size(), suma);
  fichero.Cierra();
  if (huella) *huella = Huella(estado, suma);
  return registros;
}

THuella HuellaFicheroDatos(const std::filesystem::path& ruta) {
  THuella sinLeer;
  const TFichero fichero = sistema::AbreParaHuella(ruta, sinLeer);
  if (!fichero.Valido()) return sinLeer;
  TEstado estado;
  std::string bytes;
  if (!sistema::Estado(fichero, estado) || !sistema::LeeResto(fichero, bytes)) FallaUltimo();
  return Huella(estado, SumaBytes(bytes.data(), bytes.size()));
}

THuella EscribeFicheroDatos(const std::filesystem::path& ruta, const TAviso* origen,
                            std::size_t n) {
  const std::string bytes = BytesDe(origen, n);
  TFichero actual = sistema::AbreNormal(ruta, true);
  const std::filesystem::path destino = sistema::RutaFinal(ruta, actual);
  if (actual.Valido()) {
    TEstado estado;
    if (!sistema::Estado(actual, estado)) FallaUltimo();
    // A second name for the file would keep the old list: rewrite the file itself.
    if (estado.Enlaces > 1) return EnSitio(destino, actual, bytes);
  }
  THuella huella;
  if (PorReemplazo(destino, actual, bytes, huella) == TReemplazo::Hecho) return huella;
  return EnSitio(destino, actual, bytes);
}

}  // namespace ostrel

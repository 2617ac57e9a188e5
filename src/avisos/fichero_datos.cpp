// The file layer's algorithm: the steps of a load, a save and the repair at start, in their
// order, once for every platform. The system calls they rest on are in fichero_sistema.h.

#include "fichero_datos.h"

#include <cstring>
#include <optional>
#include <string>

#include "copia_seguridad.h"
#include "errores.h"
#include "fichero_datos_p.h"
#include "fichero_sistema.h"
#include "ficheros_lista.h"
#include "ruta_datos.h"
#include "textos.h"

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

// A whole file at ruta, or none: written under a name of its own beside it (a temporary of
// `temporalDe`'s, which the start clears), flushed, renamed into place, the folder flushed. It
// takes what it can of the identity of `modelo` (if any): owner and group, else the mode. 0, or
// the error number; on failure nothing is left of it.
int EscribeEntero(const std::filesystem::path& ruta, const std::string& bytes,
                  const TFichero* modelo, const std::filesystem::path& temporalDe = {}) {
  const std::filesystem::path carpeta = Carpeta(ruta);
  const TNombreFichero prefijo =
      PrefijoTemporal((temporalDe.empty() ? ruta : temporalDe).filename().native());
  std::filesystem::path temporal;
  TFichero nuevo;
  for (int intento = 0; !nuevo.Valido(); ++intento) {
    temporal = carpeta / (prefijo + sistema::LetrasAlAzar());
    const int error = sistema::CreaCopiaNueva(temporal, nuevo);
    if (sistema::EsYaExiste(error) && intento < 100) continue;
    if (error) return error;
  }
  bool escrito = false;
  int error = 0;
  try {
    if (modelo && !sistema::DaIdentidad(nuevo, *modelo)) sistema::DaModo(nuevo, *modelo);
    escrito = sistema::EscribeTodo(nuevo, bytes.data(), bytes.size()) && sistema::Vuelca(nuevo);
    if (escrito) nuevo.Cierra();
  } catch (const TErrorEntradaSalida&) {
    escrito = false;
  }
  if (escrito) escrito = sistema::Renombra(temporal, ruta);
  if (!escrito) {
    error = sistema::UltimoError();
    nuevo.Suelta();
    sistema::Borra(temporal);
    return error ? error : sistema::ErrorSinPermiso();
  }
  return sistema::VuelcaCarpeta(carpeta, true) ? 0 : sistema::UltimoError();
}

// A copy that is not applied, kept where the user can find it, through a temporary of the
// copy's own name (cleared at the start should this be cut short): the list it holds when
// there is one, a readable data file; else its bytes as they were, under a name that says
// so. The copy itself goes where it may. Returns where it is kept, or nothing.
std::filesystem::path Aparta(const std::filesystem::path& destino,
                             const std::filesystem::path& copia, const std::string* lista,
                             const std::string& bytes, const TFichero& fichero) {
  const std::string& guardar = lista ? *lista : bytes;
  std::filesystem::path aparte = lista ? RutaCopiaApartada(destino, copia, guardar)
                                       : RutaCopiaEstropeada(destino, copia, guardar);
  if (EscribeEntero(aparte, guardar, &fichero, copia) != 0) return {};
  return aparte;
}

// A copy found at its name when a save is about to write its own: a save cut short since this
// list was opened. One that holds the very list this save writes (this list's own earlier
// save, whose putting back failed) goes; another user's is kept as a list beside the file,
// never written over; what none of the file's users wrote is left alone.
void ApartaPendiente(const std::filesystem::path& destino, const std::filesystem::path& copia,
                     const TFichero& actual, const std::string& nuevos) {
  TFichero pendiente = sistema::AbreCopia(copia);
  if (!pendiente.Valido() || !sistema::DuenoNoConfiable(pendiente, actual).empty()) return;
  std::string bytes;
  if (!sistema::LeeResto(pendiente, bytes, MaximoCopia())) return;
  pendiente.Suelta();
  const std::optional<TCopiaSeguridad> leida = DesempaquetaCopia(bytes);
  if (leida && leida->Nuevo == nuevos) {
    sistema::Borra(copia);
    return;
  }
  std::optional<std::string> lista = ListaDeCopiaAnterior(bytes);
  if (leida) lista = leida->Nuevo;
  // One that cannot be removed stays for the next start to tell, and nothing is added.
  const std::filesystem::path aparte =
      Aparta(destino, copia, lista ? &*lista : nullptr, bytes, actual);
  if (!aparte.empty() && !sistema::Borra(copia)) sistema::Borra(aparte);
}

// The seam, then the writing of a copy, which gives its own error number.
template <class F>
int IntentaCopia(F&& escribe) {
  if (GanchoGuardado) {
    if (const int inyectado = GanchoGuardado(TPasoGuardado::Copia)) return inyectado;
  }
  return escribe();
}

// Writes the safety copy of an in-place save, whole and proven before it counts: beside the
// data file where its folder can be written, so that every user of the file finds it; else in
// the user's own data folder. Returns where it is.
std::filesystem::path EscribeCopia(const std::filesystem::path& destino, const TFichero& actual,
                                   const std::string& nuevos, const std::string& bytes) {
  std::filesystem::path junto = FicherosDe(destino).CopiaJunto();
  // A folder where names are only ever added would keep every copy, and none could be renamed.
  int error =
      sistema::CarpetaSoloAnade(Carpeta(destino)) ? sistema::ErrorSinPermiso() : IntentaCopia([&] {
        ApartaPendiente(destino, junto, actual, nuevos);
        return EscribeEntero(junto, bytes, &actual);
      });
  if (!error) return junto;
  if (!sistema::EsSinPermiso(error)) Falla(error);
  std::filesystem::path propia = FicherosDe(destino).CopiaEnCarpetaUsuario();
  // Nowhere safe for it: say exactly why, and leave the file as it is.
  if (const std::string porque = PorQueSinCarpetaUsuario(); propia.empty() || !porque.empty())
    throw TErrorEntradaSalida(sistema::Clasico(error),
                              TextoSinSitioParaCopia(Carpeta(destino), porque));
  // The other users of the file would never find it there.
  if (sistema::OtrosUsan(actual))
    throw TErrorFicheroBloqueado(
        TextoCopiaNoCompartida(sistema::SinPrefijoLargo(Carpeta(destino))));
  error = IntentaCopia([&] { return EscribeEntero(propia, bytes, nullptr); });
  if (error) Falla(error);
  return propia;
}

// The save that keeps the file itself: the records and the old bytes go first to a proven
// safety copy, then the records over the file's own bytes. Should that fail, the old bytes go
// back; if even that fails, the copy stays and the next start completes the save from it.
THuella EnSitio(const std::filesystem::path& destino, const TFichero& fichero,
                const std::string& bytes) {
  std::string viejos;
  if (!sistema::AlPrincipio(fichero) || !sistema::LeeResto(fichero, viejos, LimiteFichero))
    FallaUltimo();
  if (viejos.size() > LimiteFichero) throw TErrorFicheroBloqueado(TextoFicheroEnorme(destino));
  TIdentidadFichero identidad;
  if (!sistema::Identidad(fichero, identidad)) FallaUltimo();
  const std::filesystem::path copia =
      EscribeCopia(destino, fichero, bytes, EmpaquetaCopia({bytes, viejos, identidad}));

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
  throw TErrorEntradaSalida(sistema::Clasico(error),
                            TextoCopiaGuardada(sistema::SinPrefijoLargo(copia)));
}

// The copies at the copy's names this user was told of and could not remove: one mark a line.
std::string LeeVistas(const std::filesystem::path& ruta) {
  std::string vistas;
  if (ruta.empty()) return vistas;
  const TFichero fichero = sistema::AbreCopia(ruta);
  if (fichero.Valido() && !sistema::LeeResto(fichero, vistas, 4096)) vistas.clear();
  return vistas;
}

bool EstaVista(const std::string& vistas, const std::string& marca) {
  return !marca.empty() && (vistas == marca + "\n" || vistas.rfind(marca + "\n", 0) == 0 ||
                            vistas.find("\n" + marca + "\n") != std::string::npos);
}

// What an in-place save cut short left. Only a copy that one of the file's users could have
// written counts at all; anything else at its name is never read, and told once. A proven copy
// made for this very file, which holds nothing but what that save found or wrote, is applied:
// written over the file when it is opened for writing (the save the user asked for,
// completed), or handed back as the file's content when it is only read. Any other copy is
// never applied: opened for writing, it is set aside and named, once, with why. Opened for
// writing, this program's temporary files are removed too.
void Repara(const std::filesystem::path& destino, const TFichero& fichero, bool escritura,
            TReparacion& reparacion, std::optional<std::string>& contenido) {
  const TFicherosLista ficheros = FicherosDe(destino);
  const std::filesystem::path copias[] = {ficheros.CopiaJunto(), ficheros.CopiaEnCarpetaUsuario()};
  const std::filesystem::path rutaVistas = escritura ? ficheros.CopiasVistas() : "";
  const std::string vistas = LeeVistas(rutaVistas);
  std::string siguenVistas;  // what stays there that this user has been told of
  const auto vista = [&](const std::string& marca) {
    if (!marca.empty()) siguenVistas += marca + "\n";
  };
  for (const std::filesystem::path& copia : copias) {
    if (!fichero.Valido() || copia.empty()) continue;
    bool otraCosa = false;
    TFichero origen = sistema::AbreCopia(copia, &otraCosa);
    if (!origen.Valido()) {
      // A link, a FIFO, a folder at the name: no copy of ours, never followed nor waited on.
      if (otraCosa && escritura && !EstaVista(vistas, copia.string())) {
        reparacion.Ajena = sistema::SinPrefijoLargo(copia);
      }
      if (otraCosa) vista(copia.string());
      continue;
    }
    const std::string marca = sistema::MarcaDe(origen);
    if (escritura && EstaVista(vistas, marca)) {
      vista(marca);
      continue;
    }
    if (std::string dueno = sistema::DuenoNoConfiable(origen, fichero); !dueno.empty()) {
      if (escritura) {
        reparacion.Ajena = sistema::SinPrefijoLargo(copia);
        reparacion.DuenoAjena = std::move(dueno);
        vista(marca);
      }
      continue;
    }
    std::string bytes;
    if (!sistema::LeeResto(origen, bytes, MaximoCopia()))
      throw TErrorEntradaSalida(sistema::Clasico(sistema::UltimoError()),
                                TextoCopiaGuardada(sistema::SinPrefijoLargo(copia)));
    origen.Suelta();
    const std::optional<TCopiaSeguridad> leida = DesempaquetaCopia(bytes);
    std::string ahora;
    if (!sistema::AlPrincipio(fichero) || !sistema::LeeResto(fichero, ahora, LimiteFichero))
      FallaUltimo();
    TIdentidadFichero identidad;
    const bool suya = leida && sistema::Identidad(fichero, identidad) &&
                      leida->Fichero == identidad && EsEstadoDeLaCopia(ahora, *leida);
    if (!escritura) {
      if (suya) {
        contenido = leida->Nuevo;
        return;
      }
      continue;
    }
    if (!suya) {
      std::optional<std::string> lista = ListaDeCopiaAnterior(bytes);
      if (leida) lista = leida->Nuevo;
      const std::filesystem::path aparte =
          Aparta(destino, copia, lista ? &*lista : nullptr, bytes, fichero);
      if (aparte.empty()) continue;  // left as it was, for the next start to try again
      reparacion.Apartada = sistema::SinPrefijoLargo(aparte);
      reparacion.Motivo = leida   ? TMotivoApartada::FicheroCambiado
                          : lista ? TMotivoApartada::VersionAnterior
                                  : TMotivoApartada::Estropeada;
      if (!sistema::Borra(copia)) vista(marca);
      continue;
    }
    // Already whole: only the copy is left to remove.
    if (ahora != leida->Nuevo) {
      if (!ReescribeEnSitio(fichero, leida->Nuevo))
        throw TErrorEntradaSalida(sistema::Clasico(sistema::UltimoError()),
                                  TextoCopiaGuardada(sistema::SinPrefijoLargo(copia)));
      reparacion.Completada = true;
    }
    // Another user's, where only he may remove it: this user is done with it.
    if (!sistema::Borra(copia)) vista(marca);
  }
  if (!escritura) return;
  // Told once: what is still there and was told is kept, anything else forgotten.
  if (!rutaVistas.empty() && siguenVistas != vistas) {
    if (siguenVistas.empty())
      sistema::Borra(rutaVistas);
    else
      EscribeEntero(rutaVistas, siguenVistas, nullptr);
  }
  // Ours beside the file: the new files of a save and of a copy (and of a copy set aside); in
  // the user's folder, only those of this file's copy and of its marks.
  const auto limpia = [](const std::filesystem::path& carpeta, const std::filesystem::path& de) {
    for (const TNombreFichero& temporal :
         sistema::TemporalesPropios(carpeta, de.filename().native()))
      sistema::Borra(carpeta / temporal);
  };
  limpia(Carpeta(destino), destino);
  limpia(Carpeta(destino), copias[0]);
  if (!copias[1].empty()) limpia(copias[1].parent_path(), copias[1]);
  if (!rutaVistas.empty()) limpia(rutaVistas.parent_path(), rutaVistas);
}

}  // namespace

TErrorNuevaSinConfirmar::TErrorNuevaSinConfirmar(int codigo, const THuella& huella)
    : TErrorEntradaSalida(codigo, TextoNuevaSinConfirmar), FHuella(huella) {}

void FijaGanchoGuardado(TGanchoGuardado gancho) { GanchoGuardado = std::move(gancho); }
void FijaGanchoLectura(TGanchoLectura gancho) { GanchoLectura = std::move(gancho); }

std::size_t LeeFicheroDatos(const std::filesystem::path& ruta, TAviso* destino, std::size_t maximo,
                            TModoLectura modo, THuella* huella, TReparacion* reparacion) {
  if (huella) *huella = {};
  TReparacion hecha;
  if (reparacion) *reparacion = {};
  if (sistema::EsCarpeta(ruta)) return SinFichero;
  const bool escritura = modo == TModoLectura::Escritura;
  TFichero fichero = sistema::AbreNormal(ruta, escritura);
  std::optional<std::string> contenido;
  if (escritura || fichero.Valido()) {
    Repara(sistema::RutaFinal(ruta, fichero), fichero, escritura, hecha, contenido);
    if (reparacion) *reparacion = hecha;
  }
  if (!fichero.Valido()) return SinFichero;
  TEstado estado;
  if (!sistema::Estado(fichero, estado)) FallaUltimo();
  const std::uint64_t tamano = contenido ? contenido->size() : estado.Tamano;
  const std::size_t registros = static_cast<std::size_t>(tamano / TamanoAviso);
  if (registros > maximo) throw TErrorFicheroBloqueado(std::string(TextoDemasiadosAvisos));
  if (!sistema::AlPrincipio(fichero)) FallaUltimo();
  std::uint64_t suma = 0;
  for (std::size_t k = 0; k < registros; ++k) {
    if (GanchoLectura) {
      if (const int inyectado = GanchoLectura(k)) Falla(inyectado);
    }
    if (contenido)
      std::memcpy(&destino[k], contenido->data() + k * TamanoAviso, TamanoAviso);
    else if (!sistema::LeeTodo(fichero, &destino[k], TamanoAviso))
      FallaUltimo();
    suma = SumaBytes(&destino[k], TamanoAviso, suma);
    IntercambiaOrdenSiHaceFalta(destino[k]);
  }
  std::string resto;
  if (contenido)
    resto = contenido->substr(registros * TamanoAviso);
  else if (!sistema::LeeResto(fichero, resto, LimiteFichero))
    FallaUltimo();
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
  if (!sistema::Estado(fichero, estado)) FallaUltimo();
  // Larger than any list: changed, whatever it holds; its size alone tells it.
  if (estado.Tamano > LimiteFichero) return Huella(estado, 0);
  std::string bytes;
  if (!sistema::LeeResto(fichero, bytes, LimiteFichero)) FallaUltimo();
  if (bytes.size() > LimiteFichero) return {true, LimiteFichero + 1, estado.Modificado, 0};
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

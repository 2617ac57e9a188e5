#include "recuperacion.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include "campos_cabecera.h"
#include "fichero_sistema.h"
#include "ruta_datos.h"
#include "ruta_utf8.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Marca = "OstrelR1";
// Whether the base file exists, its length and hash; the path's length and hash; the records'
// length and hash; the header's own hash.
constexpr std::size_t Campos = 8;
constexpr std::size_t Cabecera = 8 + Campos * 8;
constexpr std::size_t LargoRutaMaximo = std::size_t{32} * 1024;

std::string BytesDe(const std::vector<TAviso>& avisos) {
  std::string bytes(avisos.size() * TamanoAviso, '\0');
  for (std::size_t i = 0; i < avisos.size(); ++i) {
    TAviso enFichero = avisos[i];
    IntercambiaOrdenSiHaceFalta(enFichero);
    std::memcpy(bytes.data() + i * TamanoAviso, &enFichero, TamanoAviso);
  }
  return bytes;
}

// What a run killed while writing its recovery left: a temporary of ours under the recovery's
// own name, never a link or anything else.
void BorraTemporales(const fs::path& ruta) {
  fs::path prefijo = ruta.filename();
  prefijo += ".nuevo-";
  std::error_code error;
  for (const auto& entrada : fs::directory_iterator(ruta.parent_path(), error)) {
    const fs::path nombre = entrada.path().filename();
    if (nombre.native().rfind(prefijo.native(), 0) == 0 && entrada.is_regular_file(error) &&
        !entrada.is_symlink(error))
      sistema::Borra(entrada.path());
  }
}

}  // namespace

std::size_t MaximoRecuperacion() { return Cabecera + LargoRutaMaximo + MaxAvisos * TamanoAviso; }

std::string EmpaquetaRecuperacion(const TRecuperacion& recuperacion) {
  const std::string avisos = BytesDe(recuperacion.Avisos);
  std::string bytes(Marca);
  PonCampo(bytes, recuperacion.Base.Existe ? 1 : 0);
  PonCampo(bytes, recuperacion.Base.Tamano);
  PonCampo(bytes, recuperacion.Base.Suma);
  PonCampo(bytes, recuperacion.Fichero.size());
  PonCampo(bytes, SumaDe(recuperacion.Fichero));
  PonCampo(bytes, avisos.size());
  PonCampo(bytes, SumaDe(avisos));
  PonCampo(bytes, SumaDe(bytes));
  return bytes + recuperacion.Fichero + avisos;
}

std::optional<TRecuperacion> DesempaquetaRecuperacion(const std::string& bytes) {
  if (bytes.size() < Cabecera || bytes.compare(0, Marca.size(), Marca) != 0) return std::nullopt;
  std::array<std::uint64_t, Campos> campo{};
  for (std::size_t i = 0; i < Campos; ++i) campo[i] = TomaCampo(bytes, Marca.size() + 8 * i);
  if (campo[7] != SumaDe(std::string_view(bytes).substr(0, Cabecera - 8))) return std::nullopt;
  const std::uint64_t largoRuta = campo[3], largoAvisos = campo[5];
  if (campo[0] > 1 || largoRuta > LargoRutaMaximo || largoAvisos > MaxAvisos * TamanoAviso ||
      largoAvisos % TamanoAviso != 0 || bytes.size() != Cabecera + largoRuta + largoAvisos)
    return std::nullopt;
  TRecuperacion recuperacion;
  recuperacion.Fichero = bytes.substr(Cabecera, largoRuta);
  const std::string_view avisos = std::string_view(bytes).substr(Cabecera + largoRuta);
  if (SumaDe(recuperacion.Fichero) != campo[4] || SumaDe(avisos) != campo[6]) return std::nullopt;
  recuperacion.Base.Existe = campo[0] == 1;
  recuperacion.Base.Tamano = campo[1];
  recuperacion.Base.Suma = campo[2];
  recuperacion.Avisos.resize(avisos.size() / TamanoAviso);
  for (std::size_t i = 0; i < recuperacion.Avisos.size(); ++i) {
    std::memcpy(&recuperacion.Avisos[i], avisos.data() + i * TamanoAviso, TamanoAviso);
    IntercambiaOrdenSiHaceFalta(recuperacion.Avisos[i]);
  }
  return recuperacion;
}

std::string IdentidadFichero(const fs::path& datos) {
  std::error_code error;
  fs::path absoluta = fs::weakly_canonical(sistema::SinPrefijoLargo(datos), error);
  if (error) absoluta = fs::absolute(sistema::SinPrefijoLargo(datos), error);
  return Utf8Generica(absoluta);
}

bool ApuntaRecuperacion(const fs::path& datos, const TRecuperacion& recuperacion) {
  const fs::path ruta = RutaRecuperacion(datos);
  if (ruta.empty() || CreaCarpetaPrivada(ruta.parent_path())) return false;
  const std::string bytes = EmpaquetaRecuperacion(recuperacion);
  fs::path nuevo = ruta;
  nuevo += ".nuevo-";
  nuevo += sistema::LetrasAlAzar();
  // A name of our own, made new: never a file or a link someone left there.
  sistema::TFichero fichero;
  if (sistema::CreaCopiaNueva(nuevo, fichero) != 0) return false;
  bool hecho =
      sistema::EscribeTodo(fichero, bytes.data(), bytes.size()) && sistema::Vuelca(fichero);
  try {
    fichero.Cierra();
  } catch (...) {
    hecho = false;
  }
  // The old recovery stays whole until the new one is complete and on disk.
  if (!hecho || !sistema::Renombra(nuevo, ruta)) {
    sistema::Borra(nuevo);
    return false;
  }
  return sistema::VuelcaCarpeta(ruta.parent_path(), false);
}

std::optional<TRecuperacion> LeeRecuperacion(const fs::path& datos) {
  const fs::path ruta = RutaRecuperacion(datos);
  if (ruta.empty()) return std::nullopt;
  BorraTemporales(ruta);
  // Only a file of its own name (a link is never followed, a FIFO never waited on), written by
  // this user alone: another user's changes are never offered.
  std::string bytes;
  try {
    const sistema::TFichero fichero = sistema::AbreCopia(ruta);
    if (!fichero.Valido() || !sistema::SoloDeEsteUsuario(fichero) ||
        !sistema::LeeResto(fichero, bytes, MaximoRecuperacion()))
      return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  std::optional<TRecuperacion> recuperacion = DesempaquetaRecuperacion(bytes);
  if (!recuperacion || recuperacion->Fichero != IdentidadFichero(datos)) return std::nullopt;
  return recuperacion;
}

void BorraRecuperacion(const fs::path& datos) {
  const fs::path ruta = RutaRecuperacion(datos);
  if (ruta.empty()) return;
  // A removal that did not reach the disk would offer saved changes again after a power cut.
  if (sistema::Borra(ruta)) sistema::VuelcaCarpeta(ruta.parent_path(), false);
}

}  // namespace ostrel

/*
 * Chooses the data file's path, makes the per-user folder when it is needed and words in Spanish
 * why that folder or file cannot be used. RutaDatos decides the path alone and makes no folder;
 * the functions that take that path then act only when the file's parent is exactly
 * CarpetaUsuario(), so a file beside the program is left alone. CreaCarpetaPrivada does the making
 * for the check at the start, the check of the user's folder and the save, while
 * ObstaculoCarpetaDatos only looks. PorQueNoSeCrea gives them one wording for the cause.
 */
#include "ruta_datos.h"

#include <string>
#include <system_error>

#include "avisos/version.h"
#include "errores.h"
#include "ficheros_lista.h"
#include "ruta_datos_sistema.h"
#include "ruta_utf8.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

constexpr const char* NombreDatosUsuario = "Ostrel.DAT";

// Links are followed, and whatever is there without being a folder counts.
bool EsFichero(const fs::path& ruta) {
  std::error_code ec;
  return fs::exists(ruta, ec) && !fs::is_directory(ruta, ec);
}

}  // namespace

// "ostrel.exe" gives "ostrel.DAT", "ostrel.1.exe" gives "ostrel.1.DAT", and a name with no dot
// just gains the ending. The work is done on the native string, so no character of the name is
// lost in a conversion.
fs::path RutaJuntoAlPrograma(const fs::path& programa) {
  auto nombre = programa.filename().native();
  const auto punto = nombre.rfind('.');
  if (punto != decltype(nombre)::npos) nombre.erase(punto);
  nombre += fs::path(".DAT").native();
  return programa.parent_path() / nombre;
}

// For /usr/bin/ostrel the prefix is /usr, and the entry is looked for in /usr/share/applications.
bool ProgramaInstalado(const fs::path& programa) {
  const fs::path prefijo = programa.parent_path().parent_path();
  return EsFichero(prefijo / "share" / "applications" / (std::string(IdEscritorio) + ".desktop"));
}

fs::path RutaDatos(const fs::path& programa) {
  fs::path junto = RutaJuntoAlPrograma(programa);  // not const: each return moves it
  if (EsFichero(junto)) return junto;
  // The installed test goes first, because a writable bin folder alone would otherwise win over
  // the per-user folder.
  if (!ProgramaInstalado(programa) && CarpetaEscribible(programa.parent_path())) return junto;
  const fs::path& usuario = CarpetaUsuario();
  if (usuario.empty()) return junto;
  return usuario / NombreDatosUsuario;
}

// Recurses to the parent first, so folders are made from the top down and the recursion stops at
// the first one that exists. With only /home/u there, .local, share and ostrel are made in that
// order. The call that fails sets fallida, and its callers pass the error up without touching it.
std::error_code CreaCarpetaPrivada(const fs::path& carpeta, fs::path* fallida) {
  std::error_code ec;
  if (carpeta.empty() || fs::is_directory(carpeta, ec)) return {};
  if (const auto error = CreaCarpetaPrivada(carpeta.parent_path(), fallida)) return error;
  // False with no error means the folder appeared since the check above, which is not a failure.
  if (!fs::create_directory(carpeta, ec) && ec) {
    if (fallida) *fallida = carpeta;
    return ec;
  }
  // Folders found by the check at the top return before this and keep the mode they had.
  sistema::SoloParaSuDueno(carpeta);
  return {};
}

namespace {

std::string Entre(const fs::path& ruta) {
  std::string texto = "\"";
  texto += Utf8(ruta);
  texto += '"';
  return texto;
}

// Why the folder could not be made, as the user can put it right.
std::string PorQueNoSeCrea(const fs::path& fallida, const std::error_code& error) {
  std::error_code ec;
  // Looks at the link itself, not its target; a dangling link would otherwise seem to be nothing
  // at all.
  const fs::file_status propio = fs::symlink_status(fallida, ec);
  if (fs::is_symlink(propio)) {
    const fs::path destino = fs::read_symlink(fallida, ec);
    if (!fs::exists(fs::status(fallida, ec)))
      return Entre(fallida) + " es un enlace a " + Entre(destino) + ", que no existe";
    return Entre(fallida) + " es un enlace a " + Entre(destino) + ", que no es una carpeta";
  }
  if (fs::exists(propio)) return Entre(fallida) + " es un fichero, no una carpeta";
  // Nothing stands at the path now, so the error code has to explain it. The parent is named
  // because that is where the permission is missing.
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    return "no hay permiso para crearla en " + Entre(fallida.parent_path());
  if (error == std::errc::read_only_file_system)
    return Entre(fallida.parent_path()) + " está en un disco de solo lectura";
  if (error == std::errc::no_space_on_device) return "el disco está lleno";
  return "el sistema no la crea (error " + std::to_string(error.value()) + ")";
}

std::string TextoSinCarpetaDatos(const fs::path& usuario, const fs::path& fallida,
                                 const std::error_code& error) {
  return "No se puede crear la carpeta de datos " + Entre(usuario) + ": " +
         PorQueNoSeCrea(fallida, error) +
         ". La lista de avisos no se ha cargado y no se guardará ningún cambio";
}

}  // namespace

std::string CompruebaCarpetaDatos(const fs::path& fichero) {
  const fs::path& usuario = CarpetaUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return {};
  fs::path fallida;
  const std::error_code error = CreaCarpetaPrivada(usuario, &fallida);
  if (!error) return {};
  return TextoSinCarpetaDatos(usuario, fallida, error);
}

std::string PorQueSinCarpetaUsuario() {
  const fs::path& usuario = CarpetaUsuario();
  if (usuario.empty())
    return std::string("no hay carpeta de datos del usuario: ") +
           sistema::PorQueNoHayCarpetaUsuario;
  fs::path fallida;
  const std::error_code error = CreaCarpetaPrivada(usuario, &fallida);
  // A folder can exist and still refuse writing, so making it is not enough; the two failures get
  // different texts.
  if (!error && CarpetaEscribible(usuario)) return {};
  if (!error) return "no se puede escribir en la carpeta de datos del usuario " + Entre(usuario);
  return "no se puede crear la carpeta de datos del usuario " + Entre(usuario) + ": " +
         PorQueNoSeCrea(fallida, error);
}

std::string ObstaculoCarpetaDatos(const fs::path& fichero) {
  const fs::path& usuario = CarpetaUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return {};
  // Climbs from the folder towards the root, and the first thing that exists decides. If .local is
  // a file, ostrel and share are passed over as not made yet and .local is reported. The root is
  // its own parent, which ends the loop.
  for (fs::path carpeta = usuario; !carpeta.empty() && carpeta != carpeta.parent_path();
       carpeta = carpeta.parent_path()) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(carpeta, ec))) continue;  // to be made
    if (fs::is_directory(fs::status(carpeta, ec))) return {};
    // Nothing was tried here, so there is no real error to pass; a file or a link is explained by
    // PorQueNoSeCrea before it reads the code.
    return TextoSinCarpetaDatos(usuario, carpeta, std::make_error_code(std::errc::file_exists));
  }
  return {};
}

bool CarpetaDatosImposible(const fs::path& fichero) {
  return !ObstaculoCarpetaDatos(fichero).empty();
}

std::string ObstaculoRuta(const fs::path& ruta) {
  const sistema::TObstaculo obstaculo = sistema::ObstaculoEnElCamino(ruta);
  switch (obstaculo.Clase) {
    case sistema::TObstaculo::Bucle:
      return "El fichero de datos " + Entre(ruta) +
             " es un bucle de enlaces simbólicos: ninguno lleva a un fichero";
    case sistema::TObstaculo::SinEntrada:
      return "El fichero de datos " + Entre(ruta) +
             " no se puede abrir: no hay permiso para entrar en la carpeta " +
             Entre(obstaculo.Carpeta) + ", que lleva a él";
    case sistema::TObstaculo::Ninguno:
      break;
  }
  return {};
}

void PreparaCarpetaDatos(const fs::path& fichero) {
  const fs::path& usuario = CarpetaUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return;
  // The error's number is the system's own, so CodigoClasico turns it into the classic code before
  // it is thrown.
  if (const auto ec = CreaCarpetaPrivada(usuario))
    throw TErrorEntradaSalida(sistema::CodigoClasico(ec));
}

}  // namespace ostrel

#include "ruta_datos.h"

#include <cstdlib>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "avisos/version.h"
#include "errores.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

constexpr const char* NombreDatosUsuario = "Ostrel.DAT";

#ifdef _WIN32
fs::path Variable(const wchar_t* nombre) {
  const wchar_t* valor = _wgetenv(nombre);
  return valor ? fs::path(valor) : fs::path();
}
#else
fs::path Variable(const char* nombre) {
  const char* valor = std::getenv(nombre);
  return valor ? fs::path(valor) : fs::path();
}
#endif

bool EsFichero(const fs::path& ruta) {
  std::error_code ec;
  return fs::exists(ruta, ec) && !fs::is_directory(ruta, ec);
}

}  // namespace

fs::path RutaJuntoAlPrograma(const fs::path& programa) {
  auto nombre = programa.filename().native();
  const auto punto = nombre.rfind('.');
  if (punto != decltype(nombre)::npos) nombre.erase(punto);
  nombre += fs::path(".DAT").native();
  return programa.parent_path() / nombre;
}

fs::path CarpetaDatosUsuario() {
#ifdef _WIN32
  const fs::path local = Variable(L"LOCALAPPDATA");
  if (local.is_absolute()) return local / "Ostrel";
  return {};
#else
  // A relative XDG_DATA_HOME is to be ignored, as the freedesktop base directories say.
  const fs::path datos = Variable("XDG_DATA_HOME");
  if (datos.is_absolute()) return datos / "ostrel";
  const fs::path casa = Variable("HOME");
  if (casa.is_absolute()) return casa / ".local" / "share" / "ostrel";
  return {};
#endif
}

bool ProgramaInstalado(const fs::path& programa) {
  const fs::path prefijo = programa.parent_path().parent_path();
  return EsFichero(prefijo / "share" / "applications" / (std::string(IdEscritorio) + ".desktop"));
}

bool CarpetaEscribible(const fs::path& carpeta) {
#ifdef _WIN32
  // Windows answers the question only by trying: a file that vanishes when closed.
  const fs::path prueba = carpeta / L"~ostrel-escribible.tmp";
  const HANDLE h = CreateFileW(prueba.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
#else
  return ::eaccess(carpeta.c_str(), W_OK | X_OK) == 0;
#endif
}

fs::path RutaDatos(const fs::path& programa) {
  fs::path junto = RutaJuntoAlPrograma(programa);  // not const: each return moves it
  if (EsFichero(junto)) return junto;
  if (!ProgramaInstalado(programa) && CarpetaEscribible(programa.parent_path())) return junto;
  const fs::path usuario = CarpetaDatosUsuario();
  if (usuario.empty()) return junto;
  return usuario / NombreDatosUsuario;
}

std::error_code CreaCarpetaPrivada(const fs::path& carpeta, fs::path* fallida) {
  std::error_code ec;
  if (carpeta.empty() || fs::is_directory(carpeta, ec)) return {};
  if (const auto error = CreaCarpetaPrivada(carpeta.parent_path(), fallida)) return error;
  if (!fs::create_directory(carpeta, ec) && ec) {
    if (fallida) *fallida = carpeta;
    return ec;
  }
#ifndef _WIN32
  fs::permissions(carpeta, fs::perms::owner_all, ec);
#endif
  return {};
}

namespace {

std::string Utf8(const fs::path& ruta) {
  const std::u8string texto = ruta.u8string();
  return {texto.begin(), texto.end()};
}

std::string Entre(const fs::path& ruta) { return "\"" + Utf8(ruta) + "\""; }

// Why the folder could not be made, as the user can put it right.
std::string PorQueNoSeCrea(const fs::path& fallida, const std::error_code& error) {
  std::error_code ec;
  const fs::file_status propio = fs::symlink_status(fallida, ec);
  if (fs::is_symlink(propio)) {
    const fs::path destino = fs::read_symlink(fallida, ec);
    if (!fs::exists(fs::status(fallida, ec)))
      return Entre(fallida) + " es un enlace a " + Entre(destino) + ", que no existe";
    return Entre(fallida) + " es un enlace a " + Entre(destino) + ", que no es una carpeta";
  }
  if (fs::exists(propio)) return Entre(fallida) + " es un fichero, no una carpeta";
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
  const fs::path usuario = CarpetaDatosUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return {};
  fs::path fallida;
  const std::error_code error = CreaCarpetaPrivada(usuario, &fallida);
  if (!error) return {};
  return TextoSinCarpetaDatos(usuario, fallida, error);
}

std::string PorQueSinCarpetaUsuario() {
  const fs::path usuario = CarpetaDatosUsuario();
#ifdef _WIN32
  if (usuario.empty()) return "no hay carpeta de datos del usuario: LOCALAPPDATA no está definida";
#else
  if (usuario.empty())
    return "no hay carpeta de datos del usuario: ni XDG_DATA_HOME ni HOME dan una ruta absoluta";
#endif
  fs::path fallida;
  const std::error_code error = CreaCarpetaPrivada(usuario, &fallida);
  if (!error && CarpetaEscribible(usuario)) return {};
  if (!error) return "no se puede escribir en la carpeta de datos del usuario " + Entre(usuario);
  return "no se puede crear la carpeta de datos del usuario " + Entre(usuario) + ": " +
         PorQueNoSeCrea(fallida, error);
}

std::string ObstaculoCarpetaDatos(const fs::path& fichero) {
  const fs::path usuario = CarpetaDatosUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return {};
  for (fs::path carpeta = usuario; !carpeta.empty() && carpeta != carpeta.parent_path();
       carpeta = carpeta.parent_path()) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(carpeta, ec))) continue;  // to be made
    if (fs::is_directory(fs::status(carpeta, ec))) return {};
    return TextoSinCarpetaDatos(usuario, carpeta, std::make_error_code(std::errc::file_exists));
  }
  return {};
}

bool CarpetaDatosImposible(const fs::path& fichero) {
  return !ObstaculoCarpetaDatos(fichero).empty();
}

std::string ObstaculoRuta(const fs::path& ruta) {
#ifdef _WIN32
  (void)ruta;
  return {};
#else
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) == 0) return {};
  if (errno == ELOOP)
    return "El fichero de datos " + Entre(ruta) +
           " es un bucle de enlaces simbólicos: ninguno lleva a un fichero";
  if (errno != EACCES) return {};
  // The first folder on the way that this user may not enter.
  fs::path camino;
  for (const fs::path& parte : fs::absolute(ruta).parent_path()) {
    camino /= parte;
    if (::access(camino.c_str(), X_OK) != 0 && errno == EACCES)
      return "El fichero de datos " + Entre(ruta) +
             " no se puede abrir: no hay permiso para entrar en la carpeta " + Entre(camino) +
             ", que lleva a él";
  }
  return {};
#endif
}

void PreparaCarpetaDatos(const fs::path& fichero) {
  const fs::path usuario = CarpetaDatosUsuario();
  if (usuario.empty() || fichero.parent_path() != usuario) return;
  if (const auto ec = CreaCarpetaPrivada(usuario)) {
#ifdef _WIN32
    throw TErrorEntradaSalida(CodigoDeErrorWindows(static_cast<unsigned long>(ec.value())));
#else
    throw TErrorEntradaSalida(CodigoDeErrno(ec.value()));
#endif
  }
}

}  // namespace ostrel

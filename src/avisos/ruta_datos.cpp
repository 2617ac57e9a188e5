#include "ruta_datos.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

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
  return EsFichero(prefijo / "share" / "applications" / "ostrel.desktop");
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

std::error_code CreaCarpetaPrivada(const fs::path& carpeta) {
  std::error_code ec;
  if (carpeta.empty() || fs::is_directory(carpeta, ec)) return {};
  if (const auto error = CreaCarpetaPrivada(carpeta.parent_path())) return error;
  if (!fs::create_directory(carpeta, ec) && ec) return ec;
#ifndef _WIN32
  fs::permissions(carpeta, fs::perms::owner_all, ec);
#endif
  return {};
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

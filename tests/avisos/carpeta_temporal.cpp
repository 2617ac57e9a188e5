#include "carpeta_temporal.h"

#ifdef _WIN32
#include <random>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "avisos/cp1252.h"
#include "avisos/ficheros_lista.h"
#include "avisos/ruta_datos.h"

namespace prueba {

#ifdef _WIN32
TCarpetaTemporal::TCarpetaTemporal() {
  std::random_device azar;
  for (int intento = 0; intento < 100; ++intento) {
    FRuta = std::filesystem::temp_directory_path() / ("ostrel-" + std::to_string(azar()));
    if (std::filesystem::create_directory(FRuta)) return;
  }
  throw std::runtime_error("create_directory");
}
#else
TCarpetaTemporal::TCarpetaTemporal() {
  std::string plantilla = (std::filesystem::temp_directory_path() / "ostrel-XXXXXX").string();
  if (!::mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  FRuta = plantilla;
  ::chmod(FRuta.c_str(), 0777);  // reachable by the unprivileged child
}
#endif

namespace {

// Every test program has a per-user data folder of its own, where a list's lock file and an
// in-place save's copy go: never the real one of whoever runs the tests.
const struct TDatosUsuarioPropios {
  TCarpetaTemporal Carpeta;
  TDatosUsuarioPropios() {
    FijaEntorno("XDG_DATA_HOME", Carpeta.Ruta());
    FijaEntorno("LOCALAPPDATA", Carpeta.Ruta());
  }
} DatosUsuarioPropios;

}  // namespace

TCarpetaTemporal::~TCarpetaTemporal() {
  std::error_code ignorado;
  std::filesystem::permissions(FRuta, std::filesystem::perms::all, ignorado);
  for (const auto& entrada : std::filesystem::recursive_directory_iterator(FRuta, ignorado))
    std::filesystem::permissions(entrada.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignorado);
  std::filesystem::remove_all(FRuta, ignorado);
}

ostrel::TAviso AvisoMarcado(unsigned char semilla) {
  ostrel::TAviso aviso;
  auto* bytes = reinterpret_cast<unsigned char*>(&aviso);
  for (std::size_t i = 0; i < sizeof aviso; ++i)
    bytes[i] = static_cast<unsigned char>(semilla * 31 + i * 7 + 1);
  aviso.Dia = static_cast<std::uint16_t>(1 + semilla % 28);  // a stored notice is never empty
  return aviso;
}

std::string LeeBytes(const std::filesystem::path& ruta) {
  std::ifstream entrada(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

void EscribeBytes(const std::filesystem::path& ruta, std::string_view bytes) {
  std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
  salida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bytes(const ostrel::TAviso& aviso) {
  return {reinterpret_cast<const char*>(&aviso), sizeof aviso};
}

void QuitaPermisoEscritura(const std::filesystem::path& ruta) {
  using std::filesystem::perms;
  std::filesystem::permissions(ruta, perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
}

bool SeAbreParaEscribir(const std::filesystem::path& ruta) {
  return std::fstream(ruta, std::ios::in | std::ios::out | std::ios::binary).is_open();
}

void FijaEntorno(const char* nombre, const std::filesystem::path& valor) {
#ifdef _WIN32
  const std::string texto(nombre);
  ::_wputenv_s(std::wstring(texto.begin(), texto.end()).c_str(), valor.c_str());
#else
  ::setenv(nombre, valor.c_str(), 1);
#endif
  // The test is its own entry: the per-user folder is settled again from what it set.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
}

#ifdef _WIN32
// No fork, and no need: the read-only attribute binds every user, administrators too.
int EnProcesoSinPrivilegios(const std::function<int()>& cuerpo) { return cuerpo(); }
#else
int EnProcesoSinPrivilegios(const std::function<int()>& cuerpo) {
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    // No supplementary groups either: root's group 0 would open what the user could not.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(99);
    // Whatever it throws ends the child here, never in the test program's own run.
    int codigo = 98;
    try {
      codigo = cuerpo();
    } catch (...) {
    }
    ::_exit(codigo);
  }
  int estado = 0;
  if (hijo < 0 || ::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}
#endif

}  // namespace prueba

/*
 * Starts real desktop services as child processes and reads back what they did, through files in a
 * log folder. A session bus comes first, because the notification server is given its address and
 * asks it whether a name is owned; the sound server stands apart from both. The constructors
 * return only once the service answers, and throw when the deadline passes. Afterwards the
 * notification server's script leaves one file per notification, and a recorder keeps appending to
 * a raw sound file; the reading methods parse those files afresh on each call.
 */
#include "escritorio.h"

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ostrel::x11 {

namespace {
// Serves both as the limit for one command run by Salida and as the limit for a whole startup
// wait, which may run several such commands.
constexpr TPlazo PlazoServicio = 20s;

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps NUL bytes
// and samples as they are.
std::string Lee(const std::filesystem::path& fichero) {
  std::ifstream entrada(fichero, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(entrada), {});
}

// The recording's format: 8000 mono 16-bit samples a second.
constexpr int Muestras = 8000;
}  // namespace

std::optional<std::string> Salida(const std::vector<std::string>& orden,
                                  const std::vector<std::string>& entorno,
                                  const std::filesystem::path& registro) {
  // Output left by an earlier call with the same log must not be read as this call's answer.
  std::filesystem::remove(registro);
  const pid_t hijo = Lanza(orden, entorno, registro);
  const auto estado = EsperaFin(hijo, PlazoServicio);
  if (!estado) Termina(hijo);
  // An empty optional also compares unequal to 0, so a command that ran out of time and one that
  // exited with an error both end here. Success with no output still returns an engaged, empty
  // string.
  if (estado != 0) return std::nullopt;
  return Lee(registro);
}

TBusSesion::TBusSesion(const std::filesystem::path& enchufes,
                       const std::filesystem::path& registros)
    : FEnchufe(enchufes / "bus"), FCarpeta(registros / "bus") {
  std::filesystem::create_directories(FCarpeta);
  std::filesystem::create_directories(FEnchufe.parent_path());
  FDireccion = "unix:path=" + FEnchufe.string();
  FPid = Lanza({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + FDireccion},
               {"PATH=/usr/bin:/bin"}, FCarpeta / "dbus-daemon.log");
  if (!EsperaQue([&] { return TieneDueno("org.freedesktop.DBus"); }, PlazoServicio))
    throw std::runtime_error("the session bus did not start: see bus/dbus-daemon.log");
}

TBusSesion::~TBusSesion() { Termina(FPid); }

bool TBusSesion::TieneDueno(const std::string& nombre) const {
  // Until the daemon has made its socket there is nobody to ask, so the startup wait skips
  // launching dbus-send.
  if (!std::filesystem::exists(FEnchufe)) return false;
  const auto respuesta =
      Salida({"dbus-send", "--bus=" + FDireccion, "--print-reply", "--dest=org.freedesktop.DBus",
              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + nombre},
             {"PATH=/usr/bin:/bin"}, FCarpeta / "pregunta.log");
  // A failed query counts as "no owner", which lets the callers simply ask again.
  return respuesta && respuesta->find("boolean true") != std::string::npos;
}

// The bus is kept by reference and consulted whenever an environment is built, so it must outlive
// this object.
TServidorNotificaciones::TServidorNotificaciones(const TBusSesion& bus, const std::string& pantalla,
                                                 const std::filesystem::path& iconos,
                                                 const std::filesystem::path& carpeta)
    : FBus(bus), FPantalla(pantalla), FCarpeta(carpeta / "notificaciones") {
  std::filesystem::create_directories(FCarpeta / "recibidas");
  // The server hands each notification to a script as it shows it; this one keeps the fields,
  // NUL-separated, one file per notification.
  const auto guion = FCarpeta / "registra.sh";
  // The script writes to a .tmp name and then renames, so a reader never takes a half-written file
  // for a finished one. The id is padded to six digits, so 9 and 10 become 000009 and 000010 and
  // sort by name in numeric order. The temporary stream closes at the end of the statement, before
  // the script can be run.
  std::ofstream(guion)
      << "#!/bin/sh\n"
         "f=\""
      << (FCarpeta / "recibidas").string()
      << "/$(printf %06d \"$DUNST_ID\")\"\n"
         "printf '%s\\0' \"$DUNST_APP_NAME\" \"$DUNST_SUMMARY\" \"$DUNST_BODY\" "
         "\"$DUNST_ICON_PATH\" \"$DUNST_URGENCY\" \"$DUNST_DESKTOP_ENTRY\" > \"$f.tmp\"\n"
         "mv \"$f.tmp\" \"$f\"\n";
  std::filesystem::permissions(guion, std::filesystem::perms::owner_all);
  // The server's menu of a notification's actions: the one named in the file "accion".
  const auto elige = FCarpeta / "elige.sh";
  // Prints the first menu line containing "#" and the label, as plain text. The label is read at
  // each run, so it can change while the server is up.
  std::ofstream(elige) << "#!/bin/sh\ngrep -m1 -F \"#$(cat '" << (FCarpeta / "accion").string()
                       << "')\"\n";
  std::filesystem::permissions(elige, std::filesystem::perms::owner_all);
  std::ofstream(FCarpeta / "dunstrc") << "[global]\n"
                                         "    dmenu = \""
                                      << elige.string()
                                      << "\"\n"
                                         "    icon_path = \""
                                      << iconos.string()
                                      << "\"\n"
                                         "[registra]\n"
                                         "    appname = \"*\"\n"
                                         "    script = \""
                                      << guion.string() << "\"\n";
  // The configuration names both scripts, so all three files must be written before this launch.
  FPid = Lanza({"dunst", "-config", (FCarpeta / "dunstrc").string()}, Entorno(),
               FCarpeta / "dunst.log");
  if (!EsperaQue([&] { return FBus.TieneDueno("org.freedesktop.Notifications"); }, PlazoServicio))
    throw std::runtime_error("the notification server did not start: see dunst.log");
}

TServidorNotificaciones::~TServidorNotificaciones() {
  // A stopped process does not act on a catchable signal such as SIGTERM until it is continued;
  // for a running one this changes nothing.
  Continua();
  Termina(FPid);
}

// Shared by the server and the dunstctl calls, so both use the same bus. The home and XDG folders
// lie in the case's folder, away from the user's own settings.
std::vector<std::string> TServidorNotificaciones::Entorno() const {
  const std::string casa = (FCarpeta / "casa").string();
  return {"PATH=/usr/bin:/bin",
          "DISPLAY=" + FPantalla,
          "DBUS_SESSION_BUS_ADDRESS=" + FBus.Direccion(),
          "HOME=" + casa,
          "XDG_CONFIG_HOME=" + casa + "/config",
          "XDG_DATA_HOME=" + casa + "/datos",
          "XDG_CACHE_HOME=" + casa + "/cache",
          "LANG=C.UTF-8"};
}

std::vector<TNotificacionRecibida> TServidorNotificaciones::Recibidas() const {
  std::vector<std::filesystem::path> ficheros;
  for (const auto& entrada : std::filesystem::directory_iterator(FCarpeta / "recibidas"))
    if (entrada.path().extension() != ".tmp") ficheros.push_back(entrada.path());
  // Directory iteration has no defined order; sorting the padded names restores the order of the
  // ids.
  std::sort(ficheros.begin(), ficheros.end());
  std::vector<TNotificacionRecibida> recibidas;
  for (const auto& fichero : ficheros) {
    const std::string datos = Lee(fichero);
    std::vector<std::string> campos;
    std::size_t desde = 0;
    // A NUL closes each field, the last included: in "Ostrel\0Hay" the first is found at 6, giving
    // "Ostrel", and the search resumes at 7. Text without a closing NUL is dropped.
    for (std::size_t nulo; (nulo = datos.find('\0', desde)) != std::string::npos; desde = nulo + 1)
      campos.push_back(datos.substr(desde, nulo - desde));
    // Guarantees the six indexes below exist; missing fields become empty strings.
    campos.resize(6);
    recibidas.push_back({campos[0], campos[1], campos[2], campos[3], campos[4], campos[5]});
  }
  return recibidas;
}

std::optional<int> TServidorNotificaciones::Mostradas() const {
  const auto salida =
      Salida({"dunstctl", "count", "displayed"}, Entorno(), FCarpeta / "dunstctl-count.log");
  if (!salida || salida->empty()) return std::nullopt;
  // The conversion stops at the newline after the number.
  return std::stoi(*salida);
}

void TServidorNotificaciones::InvocaAccion() {
  if (!Salida({"dunstctl", "action", "0"}, Entorno(), FCarpeta / "dunstctl.log"))
    throw std::runtime_error("dunstctl action failed: see notificaciones/dunstctl.log");
}

void TServidorNotificaciones::InvocaAccion(const std::string& etiqueta) {
  // The label must be on disk before the menu is requested, since the chooser script reads it
  // then.
  std::ofstream(FCarpeta / "accion") << etiqueta;
  if (!Salida({"dunstctl", "context"}, Entorno(), FCarpeta / "dunstctl.log"))
    throw std::runtime_error("dunstctl context failed: see notificaciones/dunstctl.log");
}

// SIGSTOP cannot be caught, and the stopped process keeps its connections open, hence its bus name
// too.
void TServidorNotificaciones::Detiene() { kill(FPid, SIGSTOP); }
void TServidorNotificaciones::Continua() { kill(FPid, SIGCONT); }

TServidorSonido::TServidorSonido(const std::filesystem::path& enchufes,
                                 const std::filesystem::path& registros)
    : FEnchufe(enchufes / "pulse"), FCarpeta(registros / "sonido") {
  std::filesystem::create_directories(FCarpeta / "casa");
  std::filesystem::create_directories(FCarpeta / "ejecucion");
  // Owner-only access is what the XDG specification requires of a runtime directory.
  std::filesystem::permissions(FCarpeta / "ejecucion", std::filesystem::perms::owner_all);
  // No configuration of the machine's: a null sink and a socket of the case's own.
  FPid = Lanza({"pulseaudio", "--daemonize=no", "-n", "--use-pid-file=no", "--exit-idle-time=-1",
                "--log-target=stderr", "--load=module-null-sink sink_name=nulo",
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + FEnchufe.string()},
               Entorno(), FCarpeta / "pulseaudio.log");
  // Only the clients get PULSE_SERVER; the daemon is told its socket on the command line.
  std::vector<std::string> cliente = Entorno();
  cliente.push_back("PULSE_SERVER=" + Direccion());
  if (!EsperaQue(
          [&] {
            return Salida({"pactl", "info"}, cliente, FCarpeta / "pactl.log").has_value();
          },
          PlazoServicio))
    throw std::runtime_error("the sound server did not start: see sonido/pulseaudio.log");
  // Format, rate and channel count must agree with the decoding in Rafagas: 8000 samples of two
  // bytes make 16000 bytes a second.
  FGrabador = Lanza({"parec", "--device=nulo.monitor", "--raw", "--format=s16le",
                     "--rate=" + std::to_string(Muestras), "--channels=1", "--latency-msec=20",
                     (FCarpeta / "monitor.raw").string()},
                    cliente, FCarpeta / "parec.log");
  // The monitor of a null sink runs on its own clock, silence included.
  if (!EsperaQue(
          [&] {
            // The existence test comes first because file_size throws for a missing file. A
            // non-empty file shows that recording is under way before the case plays anything.
            return std::filesystem::exists(FCarpeta / "monitor.raw") &&
                   std::filesystem::file_size(FCarpeta / "monitor.raw") > 0;
          },
          PlazoServicio))
    throw std::runtime_error("nothing was recorded from the null sink: see sonido/parec.log");
}

void TServidorSonido::Detiene() { kill(FPid, SIGSTOP); }

TServidorSonido::~TServidorSonido() {
  // Undoes a possible Detiene so the server can react to being ended; the recorder, its client,
  // goes first.
  kill(FPid, SIGCONT);
  Termina(FGrabador);
  Termina(FPid);
}

std::vector<std::string> TServidorSonido::Entorno() const {
  const std::string casa = (FCarpeta / "casa").string();
  return {"PATH=/usr/bin:/bin", "HOME=" + casa, "XDG_CONFIG_HOME=" + casa + "/config",
          "XDG_RUNTIME_DIR=" + (FCarpeta / "ejecucion").string(), "LANG=C.UTF-8"};
}

std::string TServidorSonido::Direccion() const { return "unix:" + FEnchufe.string(); }

// Times are counted from the first recorded sample, not from any wall clock.
std::vector<TRafaga> TServidorSonido::Rafagas(double* fin) const {
  const std::string datos = Lee(FCarpeta / "monitor.raw");
  // 10 ms windows; one is sound when any of its samples is clearly above the null sink's zero.
  constexpr std::size_t Ventana = Muestras / 100;
  constexpr int Umbral = 100;
  constexpr double Pausa = 1.0;  // less silence than this between two stretches: one sound
  // The file may still be growing, so an odd last byte is left out here and an incomplete last
  // window by the loop below.
  const std::size_t muestras = datos.size() / 2;
  std::vector<TRafaga> rafagas;
  for (std::size_t i = 0; i + Ventana <= muestras; i += Ventana) {
    bool suena = false;
    for (std::size_t k = i; k < i + Ventana && !suena; ++k) {
      // Samples are little-endian: bytes 0x2C 0x01 give 0x012C, or 300, which is over the
      // threshold. Going through unsigned char stops a low byte of 0x80 or more from being
      // sign-extended over the high one.
      const auto muestra = static_cast<std::int16_t>(
          static_cast<std::uint16_t>(static_cast<unsigned char>(datos[2 * k])) |
          static_cast<std::uint16_t>(static_cast<unsigned char>(datos[2 * k + 1]) << 8));
      suena = std::abs(muestra) > Umbral;
    }
    if (!suena) continue;
    const double t = static_cast<double>(i) / Muestras;
    const double hasta = t + static_cast<double>(Ventana) / Muestras;
    // With a stretch from 2.00 to 2.50, a sounding window at 3.20 leaves a gap of 0.70 and extends
    // it to 3.21, a length of 1.21. One at 3.60 instead leaves 1.10 and starts a new stretch of
    // 0.01.
    if (!rafagas.empty() && t - (rafagas.back().Inicio + rafagas.back().Duracion) < Pausa)
      rafagas.back().Duracion = hasta - rafagas.back().Inicio;
    else
      rafagas.push_back({t, hasta - t});
  }
  // Includes trailing silence, so a caller can tell how long it has been quiet since the last
  // stretch.
  if (fin) *fin = static_cast<double>(muestras) / Muestras;
  return rafagas;
}

}  // namespace ostrel::x11

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "avisos/peticion_adelante.h"
#include "fin_de_arranque.h"
#include "ventana_unica.h"

namespace ostrel {

namespace {

// What the first copy answers once its window is forward.
constexpr char Respuesta[] = "hecho\n";

QByteArray ABytes(const std::string& texto) {
  return QByteArray(texto.data(), static_cast<qsizetype>(texto.size()));
}

// The first copy may still be starting: it is given this long to answer.
constexpr int PlazoRespuestaMs = 5000;

// A name for the data file that is short enough for a socket's path and says nothing of it.
QString Clave(const std::filesystem::path& datos) {
  std::error_code error;
  std::filesystem::path ruta = std::filesystem::weakly_canonical(datos, error);
  if (error) ruta = std::filesystem::absolute(datos, error);
  const std::u8string texto = ruta.u8string();
  const QByteArray suma = QCryptographicHash::hash(
      QByteArray(reinterpret_cast<const char*>(texto.data()), static_cast<qsizetype>(texto.size())),
      QCryptographicHash::Sha256);
  return QString::fromLatin1(suma.toHex().left(20));
}

// The socket's address; false when its path does not fit in one.
bool Direccion(const QString& enchufe, sockaddr_un& direccion) {
  const QByteArray ruta = QFile::encodeName(enchufe + QStringLiteral(".socket"));
  direccion = {};
  direccion.sun_family = AF_UNIX;
  if (ruta.size() >= static_cast<qsizetype>(sizeof direccion.sun_path)) return false;
  std::memcpy(direccion.sun_path, ruta.constData(), static_cast<std::size_t>(ruta.size()));
  return true;
}

// Asks the first copy once with `peticion`: its answer, or nothing when nobody listens there
// (yet).
std::optional<std::string> Pregunta(const sockaddr_un& direccion, const QByteArray& peticion,
                                    const QDeadlineTimer& plazo) {
  const int conexion = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (conexion < 0) return std::nullopt;
  if (::connect(conexion, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion) != 0) {
    ::close(conexion);
    return std::nullopt;
  }
  std::string leido;
  if (::send(conexion, peticion.constData(), static_cast<std::size_t>(peticion.size()),
             MSG_NOSIGNAL) == static_cast<ssize_t>(peticion.size())) {
    pollfd espera{conexion, POLLIN, 0};
    char trozo[16];
    while (leido.size() < 16 && (leido.empty() || leido.back() != '\n') &&
           ::poll(&espera, 1, static_cast<int>(plazo.remainingTime())) > 0) {
      const ssize_t leidos = ::recv(conexion, trozo, sizeof trozo - leido.size(), 0);
      if (leidos <= 0) break;
      leido.append(trozo, static_cast<std::size_t>(leidos));
    }
  }
  ::close(conexion);
  return leido;
}

}  // namespace

QByteArray TestigoDeArranque() {
  QByteArray testigo = qgetenv("XDG_ACTIVATION_TOKEN");
  if (testigo.isEmpty()) testigo = qgetenv("DESKTOP_STARTUP_ID");
  return TestigoValido(testigo.toStdString()) ? testigo : QByteArray();
}

TVentanaUnica::TVentanaUnica(const std::filesystem::path& datos, QObject* parent)
    : QObject(parent) {
  // The user's own runtime folder (XDG_RUNTIME_DIR, open to its owner only); Qt refuses one
  // that is not, and then there is no meeting place: every launch opens as before.
  const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (carpeta.isEmpty()) return;
  FEnchufe = carpeta + QStringLiteral("/ostrel-") + Clave(datos);
  // The file stays; the lock on it goes with the process. Nothing is written in it: a lock
  // that had to say who holds it would have to be judged stale, and synced to disk.
  FCerrojo = ::open(QFile::encodeName(FEnchufe + QStringLiteral(".lock")).constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

TVentanaUnica::~TVentanaUnica() {
  if (FServidor) {
    const auto escucha = static_cast<int>(FServidor->socket());
    delete FServidor;
    ::close(escucha);
  }
  if (FCerrojo >= 0) ::close(FCerrojo);
}

bool TVentanaUnica::AdelantaLaOtra(const QByteArray& testigo) {
  if (FCerrojo < 0) return false;
  if (::flock(FCerrojo, LOCK_EX | LOCK_NB) == 0) {
    FPrimera = true;
    return false;
  }
  if (errno != EWOULDBLOCK) return false;
  sockaddr_un direccion{};
  if (!Direccion(FEnchufe, direccion)) return false;
  const QByteArray peticion = ABytes(PeticionAdelante(testigo.toStdString()));
  const QDeadlineTimer plazo(PlazoRespuestaMs);
  while (!plazo.hasExpired()) {
    if (const std::optional<std::string> respuesta = Pregunta(direccion, peticion, plazo))
      return *respuesta == Respuesta;
    // Not listening yet, or the holder is ending: look again shortly.
    QThread::msleep(20);
  }
  return false;
}

void TVentanaUnica::PonVentana(QWidget* ventana) {
  FVentana = ventana;
  if (FPendiente) {
    FPendiente = false;
    Adelanta(FTestigoPendiente);
    FTestigoPendiente.clear();
  }
}

void TVentanaUnica::Escucha() {
  if (!FPrimera || FServidor) return;
  sockaddr_un direccion{};
  if (!Direccion(FEnchufe, direccion)) return;
  // A socket left by a copy that died: the lock, now ours, says nobody listens there. The
  // runtime folder is its owner's only, so the socket is too.
  ::unlink(direccion.sun_path);
  const int escucha = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (escucha < 0) return;
  if (::bind(escucha, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion) != 0 ||
      ::listen(escucha, 8) != 0) {
    ::close(escucha);
    return;
  }
  FServidor = new QSocketNotifier(escucha, QSocketNotifier::Read, this);
  connect(FServidor, &QSocketNotifier::activated, this, [this, escucha] {
    for (int conexion;
         (conexion = ::accept4(escucha, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
      Atiende(conexion);
  });
}

// One later launch: its line read as it comes, LargoMaximoPeticion bytes at most, answered
// once it is whole, then closed.
void TVentanaUnica::Atiende(int conexion) {
  auto* lectura = new QSocketNotifier(conexion, QSocketNotifier::Read, this);
  auto leido = std::make_shared<QByteArray>();
  connect(lectura, &QSocketNotifier::activated, this, [this, lectura, conexion, leido] {
    constexpr auto largo = static_cast<qsizetype>(LargoMaximoPeticion);
    char trozo[LargoMaximoPeticion];
    const ssize_t leidos =
        ::recv(conexion, trozo, static_cast<std::size_t>(largo - leido->size()), 0);
    if (leidos < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (leidos > 0) leido->append(trozo, static_cast<qsizetype>(leidos));
    const qsizetype fin = leido->indexOf('\n');
    if (leidos > 0 && fin < 0 && leido->size() < largo) return;
    const QByteArray linea = leido->left(fin + 1);  // none without its newline
    if (const auto testigo = LeePeticionAdelante(linea.toStdString())) {
      Adelanta(ABytes(*testigo));
      ::send(conexion, Respuesta, sizeof Respuesta - 1, MSG_NOSIGNAL);
    }
    lectura->setEnabled(false);
    lectura->deleteLater();
    ::close(conexion);
  });
}

void TVentanaUnica::Adelanta(const QByteArray& testigo) {
  QWidget* ventana = FVentana;
  if (!ventana) {
    FPendiente = true;
    FTestigoPendiente = testigo;
    return;
  }
  ventana->setWindowState((ventana->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  ventana->show();
  ventana->raise();
  // A box open over the window (the due alert, say) is what the user has to answer: it is the
  // one activated, with the launch's token.
  QWidget* destino = ventana;
  if (QWidget* caja = QApplication::activeModalWidget(); caja && caja != ventana) {
    caja->raise();
    destino = caja;
  }
  // On Wayland, Qt activates with the token it finds in the environment and then drops it; on
  // X11 the launch's feedback is ended here, its window being this one.
  if (destino != ventana) ventana->activateWindow();
  if (!testigo.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
    qputenv("XDG_ACTIVATION_TOKEN", testigo);
  destino->activateWindow();
  if (!testigo.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb"))
    TerminaArranque(*ventana, testigo);
}

}  // namespace ostrel

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cerrno>

#include "fin_de_arranque.h"
#include "ventana_unica.h"

namespace ostrel {

namespace {

// What a later launch says ("adelante", a space and its launch's token when it has one, a
// newline), and what the first answers once its window is forward.
constexpr char Peticion[] = "adelante";
constexpr char Respuesta[] = "hecho\n";

// A token is the desktop's word, passed on as it came: printable ASCII without spaces, quotes
// or backslashes (an X11 startup message would need them quoted), of a sane length. Anything
// else is not passed on: the window still comes forward, as far as the desktop lets it.
constexpr qsizetype LargoMaximoTestigo = 255;
constexpr qsizetype LargoMaximoPeticion = sizeof(Peticion) + LargoMaximoTestigo + 1;

bool TestigoValido(const QByteArray& testigo) {
  if (testigo.isEmpty() || testigo.size() > LargoMaximoTestigo) return false;
  return std::all_of(testigo.begin(), testigo.end(),
                     [](char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; });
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

}  // namespace

QByteArray TestigoDeArranque() {
  QByteArray testigo = qgetenv("XDG_ACTIVATION_TOKEN");
  if (testigo.isEmpty()) testigo = qgetenv("DESKTOP_STARTUP_ID");
  return TestigoValido(testigo) ? testigo : QByteArray();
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
  if (FServidor) FServidor->close();
  if (FCerrojo >= 0) ::close(FCerrojo);
}

bool TVentanaUnica::AdelantaLaOtra(const QByteArray& testigo) {
  if (FCerrojo < 0) return false;
  if (::flock(FCerrojo, LOCK_EX | LOCK_NB) == 0) {
    FPrimera = true;
    return false;
  }
  if (errno != EWOULDBLOCK) return false;
  const QDeadlineTimer plazo(PlazoRespuestaMs);
  while (!plazo.hasExpired()) {
    QLocalSocket conexion;
    conexion.connectToServer(FEnchufe + QStringLiteral(".socket"));
    if (!conexion.waitForConnected(static_cast<int>(plazo.remainingTime()))) {
      // Not listening yet, or the holder is ending: look again shortly.
      QThread::msleep(20);
      continue;
    }
    QByteArray peticion = Peticion;
    if (TestigoValido(testigo)) peticion += ' ' + testigo;
    conexion.write(peticion + '\n');
    conexion.flush();
    QByteArray leido;
    while (!leido.endsWith('\n') && leido.size() < 16 &&
           conexion.waitForReadyRead(static_cast<int>(plazo.remainingTime())))
      leido += conexion.read(16 - leido.size());
    return leido == Respuesta;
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
  const QString nombre = FEnchufe + QStringLiteral(".socket");
  // A socket left by a copy that died: the lock, now ours, says nobody listens there.
  QLocalServer::removeServer(nombre);
  FServidor = new QLocalServer(this);
  FServidor->setSocketOptions(QLocalServer::UserAccessOption);
  if (!FServidor->listen(nombre)) return;
  connect(FServidor, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* conexion = FServidor->nextPendingConnection()) Atiende(conexion);
  });
}

void TVentanaUnica::Atiende(QLocalSocket* conexion) {
  connect(conexion, &QLocalSocket::disconnected, conexion, &QObject::deleteLater);
  connect(conexion, &QLocalSocket::readyRead, this, [this, conexion] {
    if (!conexion->canReadLine() && conexion->bytesAvailable() < LargoMaximoPeticion) return;
    const QByteArray linea = conexion->readLine(LargoMaximoPeticion + 1);
    const QByteArray orden = QByteArray(Peticion);
    if (linea.endsWith('\n') && linea.startsWith(orden)) {
      const QByteArray resto = linea.sliced(orden.size()).chopped(1);
      // A token that is not one is dropped; the request still holds.
      const QByteArray testigo =
          resto.startsWith(' ') && TestigoValido(resto.sliced(1)) ? resto.sliced(1) : QByteArray();
      if (resto.isEmpty() || resto.startsWith(' ')) {
        Adelanta(testigo);
        conexion->write(Respuesta);
        conexion->flush();
      }
    }
    conexion->disconnectFromServer();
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

#include "notificaciones_dbus.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QWidget>

#include "avisos/textos.h"
#include "pitido.h"
#include "qtexto.h"

namespace ostrel {
namespace {
const QString Servicio = QStringLiteral("org.freedesktop.Notifications");
const QString Ruta = QStringLiteral("/org/freedesktop/Notifications");
const QString Interfaz = QStringLiteral("org.freedesktop.Notifications");
constexpr uchar UrgenciaCritica = 2;  // stays until the user closes it
constexpr int PlazoRetiradaMs = 500;
// The bus is joined once the window is on the screen, so the first alert can come before the
// service says whether it plays sounds; a service that answers within this long plays it.
constexpr int PlazoCapacidadesMs = 1000;

QDBusMessage Llamada(const QString& metodo) {
  return QDBusMessage::createMethodCall(Servicio, Ruta, Interfaz, metodo);
}

// As the desktop's launcher would start the program: forward, and with the token the desktop
// gave for it (Wayland lets a window come forward only so).
void TraeAlFrente(QWidget& ventana, const QString& token) {
  if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  ventana.setWindowState(ventana.windowState() & ~Qt::WindowMinimized);
  ventana.show();
  ventana.raise();
  ventana.activateWindow();
  // A box open over the window is what the user has to answer first.
  if (QWidget* caja = QApplication::activeModalWidget(); caja && caja != &ventana) {
    caja->raise();
    caja->activateWindow();
  }
}
}  // namespace

TNotificaciones& TNotificaciones::Instancia() {
  static TNotificaciones* unica = new TNotificaciones(qApp);
  return *unica;
}

TNotificaciones::TNotificaciones(QObject* parent)
    : QObject(parent), FBus(QDBusConnection::sessionBus()) {
  if (!FBus.isConnected()) {
    FCapacidades = QStringList();
    return;
  }
  FBus.connect(Servicio, Ruta, Interfaz, QStringLiteral("ActionInvoked"), this,
               SLOT(AccionInvocada(uint, QString)));
  FBus.connect(Servicio, Ruta, Interfaz, QStringLiteral("ActivationToken"), this,
               SLOT(TokenDeActivacion(uint, QString)));
  FBus.connect(Servicio, Ruta, Interfaz, QStringLiteral("NotificationClosed"), this,
               SLOT(Cerrada(uint, uint)));
  // An ended program's notification would offer an action that brings nothing forward.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TNotificaciones::Retira);
  auto* espera =
      new QDBusPendingCallWatcher(FBus.asyncCall(Llamada(QStringLiteral("GetCapabilities"))), this);
  connect(espera, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<QStringList> respuesta = *w;
    w->deleteLater();
    // No service, or one that fails, can do nothing special: the alert goes on without it.
    FCapacidades = respuesta.isValid() ? respuesta.value() : QStringList();
    if (FPendiente) Envia();
  });
}

bool TNotificaciones::SuenaElServicio() const {
  return FCapacidades && FCapacidades->contains(QStringLiteral("sound"));
}

void TNotificaciones::Muestra(QWidget& ventana, const QString& resumen, const QStringList& lineas) {
  FVentana = &ventana;
  // One waiting alert, not yet heard, is told with this one and its sound.
  FPendiente = TPendiente{resumen, lineas, false};
  if (FCapacidades) {
    Envia();
    return;
  }
  QTimer::singleShot(PlazoCapacidadesMs, this, [this] {
    if (!FPendiente || FPendiente->SonidoDado) return;
    PitidoAlerta();
    FPendiente->SonidoDado = true;
  });
}

void TNotificaciones::Envia() {
  const TPendiente pendiente = *FPendiente;
  FPendiente.reset();
  const bool conSonido = !pendiente.SonidoDado && SuenaElServicio();
  if (!pendiente.SonidoDado && !conSonido) PitidoAlerta();
  if (!FBus.isConnected()) return;
  // A service that reads markup would take a notice's "<" or "&" for some.
  const bool marcado = FCapacidades->contains(QStringLiteral("body-markup"));
  QStringList lineas;
  for (QString linea : pendiente.Lineas) {
    // A D-Bus string ends at its first NUL, and so would the body: a notice's NUL byte is sent
    // as the control picture U+2400, which no notice's own text can hold.
    linea.replace(QChar(u'\0'), QChar(u'\u2400'));
    lineas << (marcado ? linea.toHtmlEscaped() : linea);
  }
  // The desktop entry's name is also the icon's, as installed.
  const QString entrada = QGuiApplication::desktopFileName();
  QVariantMap pistas;
  pistas.insert(QStringLiteral("urgency"), QVariant::fromValue(UrgenciaCritica));
  if (!entrada.isEmpty()) pistas.insert(QStringLiteral("desktop-entry"), entrada);
  if (conSonido)
    pistas.insert(QStringLiteral("sound-name"), QString::fromLatin1(SonidoAlerta));
  else
    pistas.insert(QStringLiteral("suppress-sound"), true);
  QStringList acciones{QStringLiteral("default"), QTexto(TextoAccionNotificacion)};
  if (FAlMarcar)
    acciones << QStringLiteral("hecho") << QTexto(TextoAccionHecho) << QStringLiteral("manana")
             << QTexto(TextoAccionManana);
  QDBusMessage llamada = Llamada(QStringLiteral("Notify"));
  llamada << QApplication::applicationName() << FId << entrada << pendiente.Resumen
          << lineas.join(QLatin1Char('\n')) << acciones << pistas << 0;  // never expires
  auto* espera = new QDBusPendingCallWatcher(FBus.asyncCall(llamada), this);
  connect(espera, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> respuesta = *w;
    w->deleteLater();
    if (respuesta.isValid()) {
      FId = FMostrada = respuesta.value();
      FToken.clear();
    }
  });
}

void TNotificaciones::Retira() {
  if (FId == 0 || !FBus.isConnected()) return;
  QDBusMessage llamada = Llamada(QStringLiteral("CloseNotification"));
  llamada << FId;
  FId = FMostrada = 0;
  // The one wait on the service: the process ends next, taking an unsent message with it;
  // a hung service holds the end no longer than this.
  FBus.call(llamada, QDBus::Block, PlazoRetiradaMs);
}

// Acted on, the notification has done its part: a server that keeps it after its action
// (most close it themselves) is told to close it, with no wait.
void TNotificaciones::Atendida(uint id) {
  if (id != FId || !FBus.isConnected()) return;
  QDBusMessage llamada = Llamada(QStringLiteral("CloseNotification"));
  llamada << FId;
  FId = 0;
  FBus.asyncCall(llamada);
}

void TNotificaciones::AccionInvocada(uint id, const QString& accion) {
  if (id == 0 || id != FMostrada) return;
  if (FAlMarcar && (accion == QStringLiteral("hecho") || accion == QStringLiteral("manana"))) {
    Atendida(id);
    FAlMarcar(accion == QStringLiteral("hecho") ? TClaseMarca::Hecho : TClaseMarca::Manana);
    return;
  }
  if (accion != QStringLiteral("default") || !FVentana) return;
  Atendida(id);
  // Without the server's token the desktop may keep the window where it is (Wayland always
  // does): the window at least shows that it asks for the user, as the desktop marks that.
  if (FToken.isEmpty()) QApplication::alert(FVentana);
  TraeAlFrente(*FVentana, FToken);
  FToken.clear();
}

void TNotificaciones::TokenDeActivacion(uint id, const QString& token) {
  if (id != 0 && id == FMostrada) FToken = token;
}

void TNotificaciones::Cerrada(uint id, uint) {
  if (id != 0 && id == FId) FId = 0;
}

}  // namespace ostrel

#include "vigia.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "avisos/hay_avisos.h"
#include "avisos/ruta_datos.h"
#include "ostrel_abierto.h"

namespace ostrel {

namespace {

constexpr char Logind[] = "org.freedesktop.login1";
constexpr char RutaLogind[] = "/org/freedesktop/login1";
constexpr char GestorLogind[] = "org.freedesktop.login1.Manager";

// The morning check's hour, local time.
const QTime HoraManana(8, 0);
// A timer counts time awake only and the wall clock may be set: it is set again from the clock
// at least this often.
constexpr qint64 MaximoEsperaMs = qint64{10} * 60 * 1000;

void Dice(const char* cuando, const char* que) {
  std::fprintf(stderr, "ostrel-vigia: %s: %s\n", cuando, que);
  std::fflush(stderr);
}

}  // namespace

TVigia::TVigia(std::filesystem::path programa, QObject* parent)
    : QObject(parent),
      FPrograma(std::move(programa)),
      FSesion(qEnvironmentVariable("XDG_SESSION_ID")) {
  FManana.setSingleShot(true);
  FManana.setTimerType(Qt::VeryCoarseTimer);
  connect(&FManana, &QTimer::timeout, this, &TVigia::PorLaManana);
}

void TVigia::Empieza() {
  Comprueba("al iniciar la sesión");
  QDBusConnection sistema = QDBusConnection::systemBus();
  const bool despertar =
      sistema.isConnected() && sistema.connect(Logind, RutaLogind, GestorLogind, "PrepareForSleep",
                                               this, SLOT(AlDormir(bool)));
  // The session's id is the signal's first argument, and all the slot takes.
  if (sistema.isConnected())
    sistema.connect(Logind, RutaLogind, GestorLogind, "SessionRemoved", this,
                    SLOT(AlQuitarSesion(QString)));
  // A call answered after the subscriptions were sent: the bus has them from here on.
  if (sistema.isConnected()) sistema.interface()->serviceOwner(Logind);
  ProgramaManana();
  Dice("vigilando", despertar ? "cada mañana y al despertar"
                              : "cada mañana (sin el bus del sistema, no al despertar)");
}

void TVigia::AlDormir(bool empieza) {
  if (empieza) return;
  Comprueba("al despertar");
  ProgramaManana();
}

void TVigia::AlQuitarSesion(const QString& sesion) {
  if (FSesion.isEmpty() || sesion != FSesion) return;
  Dice("fin de la sesión", "termina");
  QCoreApplication::quit();
}

void TVigia::PorLaManana() {
  if (QTime::currentTime() >= HoraManana && FMananaDe != HoyLocal()) {
    if (FAbiertoEl == HoyLocal()) {
      FMananaDe = HoyLocal();
      Dice("por la mañana", "Ostrel ya se abrió hoy");
    } else {
      Comprueba("por la mañana");
    }
  }
  ProgramaManana();
}

void TVigia::ProgramaManana() {
  const QDateTime ahora = QDateTime::currentDateTime();
  QDateTime siguiente(ahora.date(), HoraManana);
  if (siguiente <= ahora) siguiente = QDateTime(ahora.date().addDays(1), HoraManana);
  // Past the hour by a moment when it fires, never before it.
  const qint64 falta = std::clamp<qint64>(ahora.msecsTo(siguiente) + 1000, 1000, MaximoEsperaMs);
  FManana.start(static_cast<int>(falta));
}

void TVigia::Comprueba(const char* cuando) {
  std::error_code error;
  if (QTime::currentTime() >= HoraManana) FMananaDe = HoyLocal();
  if (!std::filesystem::exists(FPrograma, error)) {
    // Ostrel was removed while the session lasted: nothing left to watch for.
    Dice(cuando, "Ostrel ya no está instalado; termina");
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
    return;
  }
  if (OstrelAbierto(FPrograma)) {
    Dice(cuando, "Ostrel ya está abierto");
    return;
  }
  const TFecha hoy = HoyLocal();
  if (!HayQueAvisar(RutaDatos(FPrograma), hoy)) {
    Dice(cuando, "nada que avisar");
    return;
  }
  const QString programa = QString::fromStdString(FPrograma.string());
  if (!QProcess::startDetached(programa, {}, QString::fromStdString(FPrograma.parent_path()))) {
    Dice(cuando, "no se pudo abrir Ostrel");
    return;
  }
  FAbiertoEl = hoy;
  Dice(cuando, "abre Ostrel");
}

}  // namespace ostrel

// A stand-in for logind on a private bus ($DBUS_SYSTEM_BUS_ADDRESS): owns its name and, for each
// line read, sends the Manager's signal a real logind sends: "despierta" PrepareForSleep(false),
// "duerme" PrepareForSleep(true), "cierra ID" SessionRemoved(ID, its path). Says "listo" once the
// name is its own, and "enviado" after each signal.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication aplicacion(argc, argv);
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
    std::cerr << "logind_falso: sin bus o sin el nombre\n";
    return 1;
  }
  std::cout << "listo" << std::endl;
  std::string linea;
  while (std::getline(std::cin, linea)) {
    QDBusMessage senal;
    if (linea == "despierta" || linea == "duerme") {
      senal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"));
      senal << (linea == "duerme");
    } else if (linea.starts_with("cierra ")) {
      const QString sesion = QString::fromStdString(linea.substr(7));
      senal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("SessionRemoved"));
      senal << sesion
            << QVariant::fromValue(
                   QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_") + sesion));
    } else {
      continue;
    }
    // Sent, and the bus past it, before saying so.
    if (!bus.send(senal)) return 1;
    bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.login1"));
    std::cout << "enviado" << std::endl;
  }
  return 0;
}

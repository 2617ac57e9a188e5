#pragma once
// The freedesktop notification service on the session bus, asked without ever waiting: what
// it can do, then the alert's notification, and its default action answered by bringing the
// window forward.

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "avisos/marcas.h"

class QWidget;

namespace ostrel {

class TNotificaciones : public QObject {
  Q_OBJECT

 public:
  // One for the process, made on first use; it lives as long as the application object.
  static TNotificaciones& Instancia();

  // The service said it plays the notification's sound itself.
  bool SuenaElServicio() const;
  // Shows the alert, in place of the one shown before, with its one sound: sent once the
  // service has said what it can do; the service plays the sound when it can, else ours plays
  // and the service is asked to play none. A service slow to answer gets the notification when
  // it answers, but the sound does not wait for it longer than PlazoCapacidadesMs.
  void Muestra(QWidget& ventana, const QString& resumen, const QStringList& lineas);
  // Set: the notification also offers "Hecho" and "Mañana", answered by calling it.
  void SetAlMarcar(std::function<void(TClaseMarca)> alMarcar) { FAlMarcar = std::move(alMarcar); }

 private slots:
  void AccionInvocada(uint id, const QString& accion);
  void TokenDeActivacion(uint id, const QString& token);
  void Cerrada(uint id, uint motivo);
  // Withdraws the notification on show, as the program ends.
  void Retira();

 private:
  explicit TNotificaciones(QObject* parent);
  void Envia();
  void Atendida(uint id);

  struct TPendiente {
    QString Resumen;
    QStringList Lineas;
    bool SonidoDado = false;  // ours played already, the service waited too long
  };

  QDBusConnection FBus;
  std::optional<QStringList> FCapacidades;  // nothing until the service answered (or failed)
  std::optional<TPendiente> FPendiente;     // waits for the answer
  QPointer<QWidget> FVentana;
  uint FId = 0;        // the notification on show, which the next one replaces
  uint FMostrada = 0;  // the last one shown, whose action may come after it closed
  QString FToken;      // the desktop's activation token for its action
  std::function<void(TClaseMarca)> FAlMarcar;
};

}  // namespace ostrel

#pragma once
// What the login entry leaves running in the session: the login check, then the same check
// every morning (at 8:00, unless a check already opened the program that day) and at every wake
// from sleep (logind's PrepareForSleep(false) on the system bus), until the session ends
// (logind's SessionRemoved for this session). A check opens the program only as the login check
// does: a notice due or missed, or a data file that cannot be read; and never when the program
// is already open. Each check says in one line on stderr (the session's log) what it found.

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "avisos/fecha.h"

namespace ostrel {

class TVigia : public QObject {
  Q_OBJECT

 public:
  explicit TVigia(std::filesystem::path programa, QObject* parent = nullptr);

  // The login check, then the watch.
  void Empieza();

 private slots:
  void AlDormir(bool empieza);
  void AlQuitarSesion(const QString& sesion);

 private:
  void Comprueba(const char* cuando);
  void PorLaManana();
  void ProgramaManana();

  std::filesystem::path FPrograma;
  QString FSesion;  // $XDG_SESSION_ID
  QTimer FManana;
  std::optional<TFecha> FAbiertoEl;  // the last day a check opened the program
  std::optional<TFecha> FMananaDe;   // the last day checked at or after the morning's hour
};

}  // namespace ostrel

#pragma once
// Windows' notification centre for the alert: a tray icon whose balloon (a notification on
// Windows 10 and 11) tells the alert, and whose click brings the window forward. The icon is
// there only while the alert's boxes are open: once the user answered them, or the program
// ends, it goes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSystemTrayIcon;
class QWidget;

namespace ostrel {

struct TAvisoEscritorio;

// The balloon's text holds at most this many characters (Shell_NotifyIcon's szInfo less its
// NUL); Qt cuts whatever is longer, so longer alerts take several balloons of whole lines.
inline constexpr qsizetype LimiteGlobo = 255;

// The alert's lines in balloons of whole lines, each within LimiteGlobo: a line never split
// between two, none left out.
QStringList TextosDeGlobos(const QStringList& lineas);

class TBandejaAviso : public QObject {
  Q_OBJECT

 public:
  // One for the process, made on first use; it lives as long as the application object.
  static TBandejaAviso& Instancia();

  // Call it just before the alert's box; `ventana` is the one a click brings forward.
  void Muestra(QWidget& ventana, const TAvisoEscritorio& aviso);

 private:
  explicit TBandejaAviso(QObject* parent);
  void VigilaCajas();
  void Retira();

  QSystemTrayIcon* FIcono;
  QPointer<QWidget> FVentana;
  QPointer<QWidget> FCaja;  // the alert's box on show, whose end may end the alert
};

}  // namespace ostrel

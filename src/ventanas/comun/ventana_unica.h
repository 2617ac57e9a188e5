#pragma once
// One window per user and data file on a machine: a second launch brings the running window
// forward and ends. On Linux the copies meet at a local socket in the user's runtime folder
// (the system's own sockets: Qt's network module would be loaded at every start for it),
// named after the data file; a lock on a file beside it says which copy is the first (the
// system lets it go with the process, however it ends), and a copy that died leaves a socket
// that the next one takes over. On Windows a named mutex
// of the user's session says which is the first, and a small named mapping beside it holds its
// window, which the later launch (the one the user just started, so allowed to) brings to the
// foreground itself; both go with the process.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>

class QSocketNotifier;
class QWidget;

namespace ostrel {

// What the desktop gave this launch to bring a window forward with: its Wayland activation
// token (XDG_ACTIVATION_TOKEN) or its X11 startup id (DESKTOP_STARTUP_ID), "" without one. Read
// before the application exists: Qt's X11 platform takes the startup id from the environment.
QByteArray TestigoDeArranque();

class TVentanaUnica : public QObject {
  Q_OBJECT

 public:
  explicit TVentanaUnica(const std::filesystem::path& datos, QObject* parent = nullptr);
  ~TVentanaUnica() override;

  // True when another copy of this user has this list open here and has brought its window
  // forward, with this launch's `testigo` (TestigoDeArranque()): this copy has nothing more to
  // do. False when this copy is the first (it holds the lock; Escucha then answers later ones),
  // and when no other copy answered in time: it opens as before.
  bool AdelantaLaOtra(const QByteArray& testigo = {});

  // The window that a later launch brings forward.
  void PonVentana(QWidget* ventana);

  // The first copy starts answering later launches (on Linux, listens at its socket): once its
  // window is on the screen, since a later launch waits for it meanwhile.
  void Escucha();

  // The socket's and the lock's names, or the mutex's ("" without a runtime folder).
  const QString& Enchufe() const { return FEnchufe; }

 private:
  void Atiende(int conexion);
  void Adelanta(const QByteArray& testigo);

#ifdef _WIN32
  void* FMutex = nullptr;  // HANDLE
  void* FMapa = nullptr;   // HANDLE
#endif
  QString FEnchufe;
  int FCerrojo = -1;                     // POSIX: the lock file, open
  bool FPrimera = false;                 // this copy holds its lock
  QSocketNotifier* FServidor = nullptr;  // POSIX: the listening socket's
  QPointer<QWidget> FVentana;
  bool FPendiente = false;  // asked before the window existed
  QByteArray FTestigoPendiente;
};

}  // namespace ostrel

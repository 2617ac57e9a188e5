#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "aviso_escritorio.h"
#include "bandeja_aviso.h"

namespace ostrel {

QStringList TextosDeGlobos(const QStringList& lineas) {
  QStringList globos;
  QString globo;
  for (QString linea : lineas) {
    // A notice's NUL would end the text there, as in any Windows string: the control picture
    // stands for it, which no notice's own text can hold.
    linea.replace(QChar(u'\0'), QChar(u'\u2400'));
    if (!globo.isEmpty() && globo.size() + 1 + linea.size() > LimiteGlobo) {
      globos << globo;
      globo.clear();
    }
    if (!globo.isEmpty()) globo += QLatin1Char('\n');
    globo += linea;
  }
  if (!globo.isEmpty()) globos << globo;
  return globos;
}

TBandejaAviso& TBandejaAviso::Instancia() {
  static TBandejaAviso* unica = new TBandejaAviso(qApp);
  return *unica;
}

TBandejaAviso::TBandejaAviso(QObject* parent) : QObject(parent), FIcono(new QSystemTrayIcon(this)) {
  connect(FIcono, &QSystemTrayIcon::messageClicked, this, [this] {
    if (!FVentana) return;
    FVentana->setWindowState(FVentana->windowState() & ~Qt::WindowMinimized);
    FVentana->show();
    FVentana->raise();
    FVentana->activateWindow();
    // A box open over the window is what the user has to answer first.
    if (QWidget* caja = QApplication::activeModalWidget(); caja && caja != FVentana) {
      caja->raise();
      caja->activateWindow();
    }
  });
  // The icon would stay in the tray until the mouse passes over it.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &TBandejaAviso::Retira);
}

void TBandejaAviso::Muestra(QWidget& ventana, const TAvisoEscritorio& aviso) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  FVentana = &ventana;
  FIcono->setIcon(ventana.windowIcon().isNull() ? QApplication::windowIcon()
                                                : ventana.windowIcon());
  FIcono->setToolTip(aviso.Resumen);
  FIcono->show();
  QStringList globos = TextosDeGlobos(aviso.Lineas);
  if (globos.isEmpty()) globos << aviso.Resumen;
  // The last one shown is on top of the notification centre, and the one a shell that keeps a
  // single balloon per icon shows: the first lines go last.
  for (qsizetype i = globos.size() - 1; i >= 0; --i)
    FIcono->showMessage(aviso.Resumen, globos[i], QSystemTrayIcon::Information, 0);
  // The box comes right after this call: once it is up, the icon waits for it.
  FCaja.clear();
  QTimer::singleShot(0, this, &TBandejaAviso::VigilaCajas);
}

// The alert is seen when its boxes are answered: each one's end looks for the next (the
// missed notices' box follows the due one) and, with none left, the icon goes.
void TBandejaAviso::VigilaCajas() {
  QWidget* caja = QApplication::activeModalWidget();
  if (!caja || caja == FVentana) {
    Retira();
    return;
  }
  if (caja == FCaja) return;
  FCaja = caja;
  connect(caja, &QObject::destroyed, this,
          [this] { QTimer::singleShot(0, this, &TBandejaAviso::VigilaCajas); });
}

void TBandejaAviso::Retira() {
  FCaja.clear();
  FIcono->hide();
}

}  // namespace ostrel

#include "colocacion.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "marco_anunciado.h"

namespace ostrel {

QPoint DentroDe(const QRect& marco, const QRect& zona) {
  const int x = std::max(std::min(marco.left(), zona.right() + 1 - marco.width()), zona.left());
  const int y = std::max(std::min(marco.top(), zona.bottom() + 1 - marco.height()), zona.top());
  return {x, y};
}

QPoint CentradoEn(QSize tamano, const QRect& sobre) {
  return {sobre.left() + (sobre.width() - tamano.width()) / 2,
          sobre.top() + (sobre.height() - tamano.height()) / 2};
}

namespace {

QScreen* PantallaActiva() {
  if (const QWidget* activa = QApplication::activeWindow()) return activa->screen();
  return QGuiApplication::primaryScreen();
}

bool Expuesta(const QWidget& ventana) {
  const QWindow* ventanaNativa = ventana.windowHandle();
  return ventanaNativa && ventanaNativa->isExposed();
}

QMargins Margenes(const QWidget& ventana) {
  const QRect cliente = ventana.geometry(), marco = ventana.frameGeometry();
  return {cliente.left() - marco.left(), cliente.top() - marco.top(),
          marco.right() - cliente.right(), marco.bottom() - cliente.bottom()};
}

// Until the window manager has framed the window, its margins are what the manager announces,
// or else those of a window it framed already, as it will frame this one alike.
QMargins MargenesEsperados(QWidget& ventana) {
  const QMargins propios = Margenes(ventana);
  if (!propios.isNull() || Expuesta(ventana)) return propios;
  if (const std::optional<QMargins> anunciados = MarcoAnunciado(ventana)) return *anunciados;
  for (const QWidget* otra : QApplication::topLevelWidgets())
    if (otra != &ventana && otra->isVisible() && Expuesta(*otra) && !Margenes(*otra).isNull())
      return Margenes(*otra);
  return {};
}

class TColocador : public QObject {
 public:
  TColocador(QWidget& ventana, TReglaColocacion regla)
      : QObject(&ventana), FVentana(ventana), FRegla(std::move(regla)) {
    ventana.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto != &FVentana) return false;
    switch (evento->type()) {
      case QEvent::Show:
        Coloca();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        // Before it appears its size may still change (a message box sizes itself as it is
        // shown); afterwards only a new frame calls for placing it again, never the user. Qt
        // may tell of the window's first moves before it has learnt the frame: no frame yet is
        // no new frame.
        if (FVentana.isVisible() && (!Expuesta(FVentana) || (!Margenes(FVentana).isNull() &&
                                                             Margenes(FVentana) != FMargenes)))
          Coloca();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Coloca() {
    FMargenes = MargenesEsperados(FVentana);
    const QSize marco = FVentana.size().grownBy(FMargenes);
    const QPoint deseado = FRegla(marco);
    QScreen* pantalla = QGuiApplication::screenAt(QRect(deseado, marco).center());
    if (!pantalla) pantalla = FVentana.screen();
    if (!pantalla) return;
    const QPoint esquina = DentroDe(QRect(deseado, marco), pantalla->availableGeometry());
    const QPoint cliente = esquina + QPoint(FMargenes.left(), FMargenes.top());
    if (cliente == FVentana.geometry().topLeft()) return;
    // move() places the frame as Qt knows it so far; the client goes where the frame we
    // expect wants it.
    const QMargins conocidos = Margenes(FVentana);
    FVentana.move(cliente - QPoint(conocidos.left(), conocidos.top()));
  }

  QWidget& FVentana;
  TReglaColocacion FRegla;
  QMargins FMargenes;
};

}  // namespace

TReglaColocacion EnPosicion(QPoint marco) {
  return [marco](QSize) { return marco; };
}

TReglaColocacion CentradoSobre(const QWidget* ventana) {
  if (!ventana) return CentradoEnPantalla();
  return [ventana](QSize marco) { return CentradoEn(marco, ventana->window()->frameGeometry()); };
}

TReglaColocacion CentradoEnPantalla() {
  return [](QSize marco) {
    const QScreen* pantalla = PantallaActiva();
    return pantalla ? CentradoEn(marco, pantalla->availableGeometry()) : QPoint();
  };
}

void ColocaAlMostrar(QWidget& ventana, TReglaColocacion regla) {
  new TColocador(ventana, std::move(regla));
}

}  // namespace ostrel

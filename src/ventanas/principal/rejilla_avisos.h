#pragma once
// Our stand-in for a string grid: paints a TRejilla's cells as its model answers them, shows its
// current cell (which the TRejilla owns: left clicks and the keyboard ask it to move), follows
// every change the TRejilla makes, and reports every mouse press. The header row stays on top as
// the horizontal header while it is fixed; unfixed, it is an ordinary first row.

#include <QTableView>

#include "avisos/rejilla.h"

class QMenu;

namespace ostrel {

class TModeloRejilla;
class TCabeceraRejilla;
class TSeleccionRejilla;

class TRejillaAvisos : public QTableView {
  Q_OBJECT

 public:
  static constexpr int AnchosColumnas[TRejilla::ColCount] = {82, 61, 81, 477};
  static constexpr int AltoFila = 18;
  static constexpr int GrosorLinea = 1;  // one-pixel line right of and below every cell

  struct TCelda {
    int Col = -1;
    int Fila = -1;
  };

  TRejillaAvisos(TRejilla& rejilla, QWidget* parent = nullptr);

  // The context menu, opened by a right click (on release) and by the menu key or Shift+F10.
  void setMenuContextual(QMenu* menu) { FMenu = menu; }

  // The cell under a point in this widget's coordinates; {-1, -1} outside every cell.
  TCelda CeldaEn(QPoint punto) const;
  // The area of a visible cell (without its lines) in this widget's coordinates.
  QRect RectanguloCelda(int col, int fila) const;
  // The colour of the lines between cells, as the style gives it.
  QColor ColorLineas() const;

 signals:
  // Every mouse press, after the grid's own handling, at a point in this widget's coordinates.
  void RatonPulsado(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint punto);
  // The Delete key: the current row's notice is to go, as with the menu's "Borrar".
  void BorrarPedido();
  // F2, or a double click on a cell: the current row's notice is to be changed, as with the
  // menu's "Modificar".
  void ModificarPedido();
  // Ctrl+H and Ctrl+M: the current row's due occurrence is done, or for tomorrow, as with the
  // menu's "Hecho" and "Mañana".
  void HechoPedido();
  void MananaPedido();

 protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 public:
  // A string grid does not jump to an item by typing its first letters.
  void keyboardSearch(const QString&) override {}

 private:
  // The TRejilla's current cell, shown without scrolling.
  void MuestraCeldaActual();
  void MuestraCabecera();
  void Pulsado(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint punto);
  void AbreMenu(QPoint global);

  TRejilla& FRejilla;
  TModeloRejilla* FModelo;
  TCabeceraRejilla* FCabecera;
  TSeleccionRejilla* FSeleccion = nullptr;
  QMenu* FMenu = nullptr;
};

}  // namespace ostrel

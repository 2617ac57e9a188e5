#include "rejilla_avisos.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "aspecto_celda.h"
#include "estilo_barra.h"
#include "modelo_rejilla.h"
#include "ventanas/comun/protege.h"

namespace ostrel {

// The fixed header row: painted like the grid's fixed cells, and it never sorts, selects or
// resizes. Presses on it go to the grid like any other press.
class TCabeceraRejilla : public QHeaderView {
 public:
  explicit TCabeceraRejilla(TRejillaAvisos& rejilla)
      : QHeaderView(Qt::Horizontal, &rejilla), FRejilla(rejilla) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setMinimumSectionSize(1);
    setFixedHeight(TRejillaAvisos::AltoFila + TRejillaAvisos::GrosorLinea);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  // The layout gives every size: nothing here measures a caption.
  QSize sizeHint() const override {
    int ancho = 0;
    for (const int columna : TRejillaAvisos::AnchosColumnas)
      ancho += columna + TRejillaAvisos::GrosorLinea;
    return {ancho, TRejillaAvisos::AltoFila + TRejillaAvisos::GrosorLinea};
  }

 protected:
  QSize sectionSizeFromContents(int col) const override {
    const int ancho =
        col >= 0 && col < TRejilla::ColCount ? TRejillaAvisos::AnchosColumnas[col] : 0;
    return {ancho + TRejillaAvisos::GrosorLinea,
            TRejillaAvisos::AltoFila + TRejillaAvisos::GrosorLinea};
  }

  void paintEvent(QPaintEvent*) override {
    Protege([&] {
      QPainter pintor(viewport());
      pintor.fillRect(viewport()->rect(), palette().color(QPalette::Active, QPalette::Base));
      for (int col = 0; col < count(); ++col) {
        const QRect seccion(sectionViewportPosition(col), 0, sectionSize(col), height());
        if (seccion.intersects(viewport()->rect())) paintSection(&pintor, seccion, col);
      }
    });
  }

  void paintSection(QPainter* pintor, const QRect& seccion, int col) const override {
    pintor->fillRect(seccion, FRejilla.ColorLineas());
    const QRect celda =
        seccion.adjusted(0, 0, -TRejillaAvisos::GrosorLinea, -TRejillaAvisos::GrosorLinea);
    const TAspectoCelda aspecto =
        AspectoCelda([&](int papel) { return model()->headerData(col, Qt::Horizontal, papel); },
                     true, false, palette());
    PintaCelda(*pintor, celda, model()->headerData(col, Qt::Horizontal).toString(), aspecto,
               font());
    PintaBordeFijo(*pintor, celda, palette());
  }

 private:
  TRejillaAvisos& FRejilla;
};

// Every non-fixed cell, as its model item says it looks; the current cell in the highlight
// colours.
class TPintorCeldas : public QStyledItemDelegate {
 public:
  explicit TPintorCeldas(TRejillaAvisos& rejilla)
      : QStyledItemDelegate(&rejilla), FRejilla(rejilla) {}

  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion,
             const QModelIndex& indice) const override {
    const QVariant texto = indice.data(Qt::DisplayRole);
    if (!texto.isValid()) return;  // not yet told the grid shrank
    const bool actual = indice.data(TModeloRejilla::PapelActual).toBool();
    const TAspectoCelda aspecto = AspectoCelda([&](int papel) { return indice.data(papel); }, false,
                                               actual, FRejilla.palette());
    // The grid's lines are painted here, with the cells, rather than by the view: its own lines
    // fall on one device pixel or two at 125 % and read as doubled (see PintaCelda).
    pintor->fillRect(opcion.rect, FRejilla.ColorLineas());
    const QRect celda =
        opcion.rect.adjusted(0, 0, -TRejillaAvisos::GrosorLinea, -TRejillaAvisos::GrosorLinea);
    PintaCelda(*pintor, celda, texto.toString(), aspecto, FRejilla.font());
    if (actual && FRejilla.hasFocus()) {
      pintor->save();
      pintor->setPen(QPen(aspecto.Texto, 1, Qt::DotLine));
      pintor->drawRect(celda.adjusted(0, 0, -1, -1));
      pintor->restore();
    }
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& indice) const override {
    return {TRejillaAvisos::AnchosColumnas[indice.column()], TRejillaAvisos::AltoFila};
  }

 private:
  TRejillaAvisos& FRejilla;
};

// Qt's view moves its current item on clicks and keys through setCurrentIndex: here that is a
// request to the TRejilla, which owns the current cell. What it decides comes back through the
// model (CeldaActualMovida) and is shown with Muestra.
class TSeleccionRejilla : public QItemSelectionModel {
 public:
  TSeleccionRejilla(TModeloRejilla& modelo, TRejilla& rejilla, QObject* parent)
      : QItemSelectionModel(&modelo, parent), FModelo(modelo), FRejilla(rejilla) {}

  void setCurrentIndex(const QModelIndex& indice, SelectionFlags) override {
    if (indice.isValid()) FRejilla.SetCeldaActual(indice.column(), FModelo.FilaDe(indice));
  }

  void Muestra(const QModelIndex& indice) {
    QItemSelectionModel::setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
  }

 private:
  TModeloRejilla& FModelo;
  TRejilla& FRejilla;
};

TRejillaAvisos::TRejillaAvisos(TRejilla& rejilla, QWidget* parent)
    : QTableView(parent),
      FRejilla(rejilla),
      FModelo(new TModeloRejilla(rejilla, this)),
      FCabecera(new TCabeceraRejilla(*this)) {
  // Sizes are set before the model arrives, so no header measures its sections.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(AltoFila + GrosorLinea);
  setHorizontalHeader(FCabecera);
  setModel(FModelo);
  QItemSelectionModel* deQt = selectionModel();
  FSeleccion = new TSeleccionRejilla(*FModelo, FRejilla, this);
  setSelectionModel(FSeleccion);
  delete deQt;
  connect(FModelo, &TModeloRejilla::CeldaActualMovida, this, &TRejillaAvisos::MuestraCeldaActual);
  connect(FModelo, &TModeloRejilla::CabeceraCambiada, this, &TRejillaAvisos::MuestraCabecera);
  // Qt's view tells a double click only on the cell the first click made current.
  connect(this, &QAbstractItemView::doubleClicked, this, &TRejillaAvisos::ModificarPedido);
  setItemDelegate(new TPintorCeldas(*this));
  for (int col = 0; col < TRejilla::ColCount; ++col)
    setColumnWidth(col, AnchosColumnas[col] + GrosorLinea);
  setShowGrid(false);  // the cells paint the lines right of and below them
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setDragEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* estiloBarra = new TEstiloBarra();  // over the application's style
  estiloBarra->setParent(this);
  verticalScrollBar()->setStyle(estiloBarra);
  setFocusPolicy(Qt::StrongFocus);
  // The context menu follows the right button's release, not the platform's own moment.
  setContextMenuPolicy(Qt::DefaultContextMenu);
  FCabecera->installEventFilter(this);
  FCabecera->viewport()->installEventFilter(this);
  MuestraCabecera();
  MuestraCeldaActual();
}

void TRejillaAvisos::MuestraCabecera() {
  FCabecera->setVisible(FModelo->CabeceraFija());
  updateGeometries();
}

void TRejillaAvisos::MuestraCeldaActual() {
  const bool desplaza = hasAutoScroll();
  setAutoScroll(false);
  FSeleccion->Muestra(FModelo->IndiceDe(FRejilla.Col(), FRejilla.Row()));
  setAutoScroll(desplaza);
}

TRejillaAvisos::TCelda TRejillaAvisos::CeldaEn(QPoint punto) const {
  if (FCabecera->isVisible() && FCabecera->geometry().contains(punto)) {
    const int col = FCabecera->logicalIndexAt(punto.x() - FCabecera->x());
    if (col >= 0) return {col, 0};
    return {};
  }
  const QPoint enVista = viewport()->mapFrom(this, punto);
  if (!viewport()->rect().contains(enVista)) return {};
  const QModelIndex indice = indexAt(enVista);
  if (!indice.isValid()) return {};
  return {indice.column(), FModelo->FilaDe(indice)};
}

QRect TRejillaAvisos::RectanguloCelda(int col, int fila) const {
  if (fila == 0 && FModelo->CabeceraFija()) {
    const QRect celda(FCabecera->sectionViewportPosition(col), 0, AnchosColumnas[col], AltoFila);
    return celda.translated(FCabecera->pos());
  }
  const QModelIndex indice = FModelo->IndiceDe(col, fila);
  const QRect celda(columnViewportPosition(col), rowViewportPosition(indice.row()),
                    AnchosColumnas[col], AltoFila);
  return celda.translated(viewport()->pos());
}

void TRejillaAvisos::Pulsado(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint punto) {
  setFocus(Qt::MouseFocusReason);
  emit RatonPulsado(boton, teclas, punto);
}

void TRejillaAvisos::mousePressEvent(QMouseEvent* evento) {
  Protege([&] {
    // Only the left button moves the current cell here; the right one is the handler's.
    if (evento->button() == Qt::LeftButton) QTableView::mousePressEvent(evento);
    evento->accept();
    Pulsado(evento->button(), evento->modifiers(),
            viewport()->mapTo(this, evento->position().toPoint()));
  });
}

void TRejillaAvisos::mouseDoubleClickEvent(QMouseEvent* evento) {
  Protege([&] {
    if (evento->button() == Qt::LeftButton) {
      QTableView::mouseDoubleClickEvent(evento);
      return;
    }
    evento->accept();
    Pulsado(evento->button(), evento->modifiers(),
            viewport()->mapTo(this, evento->position().toPoint()));
  });
}

void TRejillaAvisos::mouseMoveEvent(QMouseEvent* evento) {
  Protege([&] {
    if (evento->buttons() & ~Qt::LeftButton) return;
    QTableView::mouseMoveEvent(evento);
  });
}

void TRejillaAvisos::mouseReleaseEvent(QMouseEvent* evento) {
  Protege([&] {
    evento->accept();
    if (evento->button() == Qt::RightButton) {
      AbreMenu(evento->globalPosition().toPoint());
    } else if (evento->button() == Qt::LeftButton) {
      QTableView::mouseReleaseEvent(evento);
    }
  });
}

void TRejillaAvisos::keyPressEvent(QKeyEvent* evento) {
  Protege([&] {
    const bool menu = evento->key() == Qt::Key_Menu ||
                      (evento->key() == Qt::Key_F10 && evento->modifiers() == Qt::ShiftModifier);
    if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::NoModifier) {
      evento->accept();
      emit BorrarPedido();
      return;
    }
    if (evento->key() == Qt::Key_F2 && evento->modifiers() == Qt::NoModifier) {
      evento->accept();
      emit ModificarPedido();
      return;
    }
    if (evento->modifiers() == Qt::ControlModifier &&
        (evento->key() == Qt::Key_H || evento->key() == Qt::Key_M)) {
      evento->accept();
      if (evento->key() == Qt::Key_H)
        emit HechoPedido();
      else
        emit MananaPedido();
      return;
    }
    if (!menu) {
      // The keyboard's moves bring the current cell into view, as a click's do not.
      const QModelIndex antes = currentIndex();
      QTableView::keyPressEvent(evento);
      if (currentIndex() != antes) scrollTo(currentIndex());
      return;
    }
    evento->accept();
    // From the keyboard the menu acts on the current cell and opens over it.
    const QRect celda = RectanguloCelda(FRejilla.Col(), FRejilla.Row());
    AbreMenu(mapToGlobal(rect().contains(celda.center()) ? celda.center() : rect().center()));
  });
}

void TRejillaAvisos::contextMenuEvent(QContextMenuEvent* evento) {
  // Mouse menus come with the release of the right button, keyboard menus from keyPressEvent.
  evento->accept();
  if (evento->reason() == QContextMenuEvent::Other) Protege([&] { AbreMenu(evento->globalPos()); });
}

bool TRejillaAvisos::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto != FCabecera && objeto != FCabecera->viewport())
    return QTableView::eventFilter(objeto, evento);
  bool atendido = false;
  Protege([&] {
    switch (evento->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        const auto* origen = static_cast<QWidget*>(objeto);
        Pulsado(raton->button(), raton->modifiers(),
                origen->mapTo(this, raton->position().toPoint()));
        atendido = true;
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() == Qt::RightButton) AbreMenu(raton->globalPosition().toPoint());
        atendido = true;
        break;
      }
      case QEvent::MouseMove:
      case QEvent::ContextMenu:
        atendido = true;
        break;
      default:
        break;
    }
  });
  return atendido;
}

void TRejillaAvisos::AbreMenu(QPoint global) {
  if (FMenu) FMenu->exec(global);
}

QColor TRejillaAvisos::ColorLineas() const {
  QStyleOptionViewItem opcion;
  initViewItemOption(&opcion);
  return QColor::fromRgba(
      static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &opcion, this)));
}

}  // namespace ostrel

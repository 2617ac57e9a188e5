#include "frm_prg_ostrel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <utility>

#include "avisos/errores.h"
#include "avisos/textos.h"
#include "caja_perdidos.h"
#include "comandos.h"
#include "frm_sobre_el_programa.h"
#include "rejilla_avisos.h"
#include "ventana_accesible.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/colocacion/colocacion.h"
#include "ventanas/comun/aviso_escritorio.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/comun/senales_fin.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace ostrel {

TfrmPrgOstrel::TfrmPrgOstrel(const std::filesystem::path& ficheroDatos, TReloj reloj,
                             QWidget* parent)
    : QWidget(parent), FLista(std::move(reloj)) {
  InstalaVentanaAccesible();
  CreaControles();
  Protege([&] { FormCreate(ficheroDatos); });
  // Left open past midnight, or woken from sleep on another day, the rows are judged again.
  tmrNuevoDia = new QTimer(this);
  tmrNuevoDia->setObjectName(QStringLiteral("tmrNuevoDia"));
  tmrNuevoDia->setInterval(60 * 1000);
  connect(tmrNuevoDia, &QTimer::timeout, this,
          [this] { Protege([this] { CompruebaNuevoDia(); }); });
  tmrNuevoDia->start();
  qApp->installEventFilter(this);
}

// The grid watches the list's rows: it goes before the list does.
TfrmPrgOstrel::~TfrmPrgOstrel() {
  AlMarcarDesdeEscritorio({});
  delete gridAvisos;
}

void TfrmPrgOstrel::CreaControles() {
  setObjectName(QStringLiteral("frmPrgOstrel"));
  // A dialog-style frame: close box, no minimise or maximise, fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(742, 473);
  // Designed at left 245, top 204; moved in where the screen is smaller.
  move(245, 204);
  ColocaAlMostrar(*this, EnPosicion({245, 204}));
  setFont(FuenteVentanas());
  setWindowTitle(QStringLiteral("Ostrel"));

  btnInsertar = new QPushButton(QStringLiteral("Insertar Aviso..."), this);
  btnInsertar->setObjectName(QStringLiteral("btnInsertar"));
  btnInsertar->setGeometry(5, 5, 100, 25);
  // Enter presses the focused button, as Space does.
  btnInsertar->setAutoDefault(true);

  btnSobreProg = new QPushButton(QStringLiteral("Sobre el Programa..."), this);
  btnSobreProg->setObjectName(QStringLiteral("btnSobreProg"));
  btnSobreProg->setGeometry(264, 5, 110, 25);
  btnSobreProg->setVisible(false);
  btnSobreProg->setAutoDefault(true);

  btnTerminar = new QPushButton(QStringLiteral("Terminar"), this);
  btnTerminar->setObjectName(QStringLiteral("btnTerminar"));
  btnTerminar->setGeometry(645, 5, 90, 25);
  btnTerminar->setAutoDefault(true);

  gridAvisos = new TRejillaAvisos(FLista.Rejilla(), this);
  gridAvisos->setObjectName(QStringLiteral("gridAvisos"));
  gridAvisos->setGeometry(5, 35, 729, 401);
  gridAvisos->setAccessibleName(QStringLiteral("Avisos"));

  lblTotalAvisos = new QLabel(QStringLiteral("TOTAL: nnn avisos."), this);
  lblTotalAvisos->setObjectName(QStringLiteral("lblTotalAvisos"));
  lblTotalAvisos->setGeometry(8, 440, 225, 17);
  lblTotalAvisos->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  popInsertar = PopupMenu->addAction(QStringLiteral("&Insertar"));
  popInsertar->setObjectName(QStringLiteral("popInsertar"));
  popModificar = PopupMenu->addAction(QStringLiteral("&Modificar"));
  popModificar->setObjectName(QStringLiteral("popModificar"));
  popBorrar = PopupMenu->addAction(QStringLiteral("&Borrar"));
  popBorrar->setObjectName(QStringLiteral("popBorrar"));
  PopupMenu->addSeparator();
  popHecho = PopupMenu->addAction(QStringLiteral("&Hecho"));
  popHecho->setObjectName(QStringLiteral("popHecho"));
  popHecho->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  popManana = PopupMenu->addAction(QStringLiteral("Maña&na"));
  popManana->setObjectName(QStringLiteral("popManana"));
  popManana->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  PopupMenu->addSeparator();
  popImportarIcs = PopupMenu->addAction(QStringLiteral("Im&portar iCalendar..."));
  popImportarIcs->setObjectName(QStringLiteral("popImportarIcs"));
  // Only the grid's keys act on them, for the current row; the menu shows which they are.
  for (QAction* accion : {popHecho, popManana}) {
    accion->setShortcutContext(Qt::WidgetShortcut);
    accion->setShortcutVisibleInContextMenu(true);
  }
  // Offered only on a row inside its advance window (or one marked already).
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] {
    const bool marcable = FLista.PuedeMarcar(FLista.Rejilla().Row()) == TNegativa::Ninguna;
    popHecho->setEnabled(marcable);
    popManana->setEnabled(marcable);
  });
  gridAvisos->setMenuContextual(PopupMenu);

  setTabOrder(btnInsertar, btnSobreProg);
  setTabOrder(btnSobreProg, btnTerminar);
  setTabOrder(btnTerminar, gridAvisos);

  connect(btnInsertar, &QPushButton::clicked, this, &TfrmPrgOstrel::btnInsertarClick);
  connect(btnSobreProg, &QPushButton::clicked, this, &TfrmPrgOstrel::btnSobreProgClick);
  connect(btnTerminar, &QPushButton::clicked, this, &TfrmPrgOstrel::btnTerminarClick);
  connect(popInsertar, &QAction::triggered, this, &TfrmPrgOstrel::btnInsertarClick);
  connect(popModificar, &QAction::triggered, this, &TfrmPrgOstrel::popModificarClick);
  connect(popBorrar, &QAction::triggered, this, &TfrmPrgOstrel::popBorrarClick);
  connect(gridAvisos, &TRejillaAvisos::RatonPulsado, this, &TfrmPrgOstrel::gridAvisosMouseDown);
  connect(gridAvisos, &TRejillaAvisos::BorrarPedido, this, &TfrmPrgOstrel::popBorrarClick);
  connect(gridAvisos, &TRejillaAvisos::ModificarPedido, this, &TfrmPrgOstrel::popModificarClick);
  connect(popHecho, &QAction::triggered, this, &TfrmPrgOstrel::popHechoClick);
  connect(popManana, &QAction::triggered, this, &TfrmPrgOstrel::popMananaClick);
  connect(popImportarIcs, &QAction::triggered, this, &TfrmPrgOstrel::popImportarIcsClick);
  connect(gridAvisos, &TRejillaAvisos::HechoPedido, this, &TfrmPrgOstrel::popHechoClick);
  connect(gridAvisos, &TRejillaAvisos::MananaPedido, this, &TfrmPrgOstrel::popMananaClick);
  // The desktop notification's "Hecho" and "Mañana" speak for everything its alert told.
  AlMarcarDesdeEscritorio([this](TClaseMarca clase) { MarcaAlerta(clase); });
}

void TfrmPrgOstrel::FormCreate(const std::filesystem::path& ficheroDatos) {
  setWindowTitle(QStringLiteral("Programa: \"Ostrel\""));
  const TApertura apertura = FLista.Abre(ficheroDatos);
  FPerdidos = apertura.Perdidos;
  lblTotalAvisos->setToolTip(QTexto(TextoFicheroEnUso(FLista.FicheroDatos())));
  // After a failed load the total keeps its design text.
  if (!apertura.Cargada) {
    MuestraCajaError(apertura.Error);
    return;
  }
  if (apertura.Recuperable) OfreceRecuperacion(*apertura.Recuperable);
  MuestraTotal();
  // Told once, after every row and the total are in place.
  if (apertura.FechaIlegible) MuestraCajaError(TextoErrorFecha);
  if (apertura.GuardadoCompletado) Mensaje(TextoGuardadoCompletado(FLista.FicheroDatos()));
  if (!apertura.CopiaApartada.empty())
    Mensaje(TextoCopiaNoAplicada(FLista.FicheroDatos(), apertura.CopiaApartada,
                                 apertura.MotivoApartada));
  if (!apertura.CopiaAjena.empty())
    Mensaje(TextoCopiaAjena(FLista.FicheroDatos(), apertura.CopiaAjena, apertura.DuenoCopiaAjena));
  // Read-only because someone else holds the list, or the file may not be written: the caption
  // says it too, for as long as the window is open.
  if (apertura.OtraCopia || apertura.OtroPrograma || apertura.SoloLectura)
    setWindowTitle(QStringLiteral("Programa: \"Ostrel\" (solo consulta)"));
  if (apertura.SoloLectura)
    Mensaje(TextoSoloLecturaAbierta(FLista.FicheroDatos(), apertura.PorQueSoloLectura));
  if (apertura.OtraCopia) Mensaje(TextoOtraCopiaAbierta(FLista.FicheroDatos()));
  if (apertura.OtroPrograma)
    Mensaje(TextoOtroProgramaBloquea(FLista.FicheroDatos(), apertura.ProgramaQueBloquea));
}

// Changes a run left unsaved: keeping them is the default, Esc included; No forgets them.
void TfrmPrgOstrel::OfreceRecuperacion(std::uint16_t avisos) {
  if (PreguntaSiNo(TituloAplicacion, TextoRecuperar(FLista.FicheroDatos(), avisos), TSiNo::Si,
                   this) == TSiNo::Si)
    FLista.Recupera();
  else
    FLista.OlvidaCambios();
}

void TfrmPrgOstrel::AtiendeFinDeSesion() {
  // Asked before the session may end (WM_QUERYENDSESSION, the X11 session's save): saved now.
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { GuardaSinPreguntar(); });
  // The session ends (WM_ENDSESSION): the windows close with nobody there to answer.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { FSesionTerminada = true; });
  AlPedirFin(this, [this] {
    GuardaSinPreguntar();
    FSesionTerminada = true;
    QCoreApplication::exit(0);
  });
}

// As "Terminar" saves, but nobody is asked: a data file changed by another program is not
// written over, and an error is not shown. Either way the changes stay in their recovery for
// the next start to offer.
void TfrmPrgOstrel::GuardaSinPreguntar() {
  try {
    if (FLista.NecesitaGuardar() && !FLista.CambiadoFuera()) FLista.Guarda();
  } catch (...) {
  }
}

void TfrmPrgOstrel::MuestraTotal() {
  lblTotalAvisos->setText(QTexto(TextoTotal(FLista.NumAvisos())));
}

std::uint16_t TfrmPrgOstrel::CuentaEnLimite() const { return FLista.CuentaEnLimite(); }

void TfrmPrgOstrel::btnTerminarClick() {
  Protege([&] {
    if (FLista.NecesitaGuardar() && !Guarda()) return;
    FTerminando = true;
    close();
    FTerminando = false;
  });
}

void TfrmPrgOstrel::btnSobreProgClick() {
  Protege([&] {
    TfrmSobreElPrograma caja(this);
    caja.exec();
  });
}

void TfrmPrgOstrel::gridAvisosMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers,
                                        QPoint punto) {
  Protege([&] {
    if (boton != Qt::RightButton) return;
    const TRejillaAvisos::TCelda celda = gridAvisos->CeldaEn(punto);
    if (celda.Fila > 0) FLista.Rejilla().SetCeldaActual(celda.Col, celda.Fila);
  });
}

void TfrmPrgOstrel::paintEvent(QPaintEvent* evento) {
  QWidget::paintEvent(evento);
  Protege([&] { FormPaint(); });
}

void TfrmPrgOstrel::FormPaint() {
  // Only the first paint looks for due rows, and the alert waits until the paint is over:
  // whatever the box uncovers when it closes can never raise it again.
  if (FAlertaPedida) return;
  FAlertaPedida = true;
  QMetaObject::invokeMethod(
      this, [this] { Protege([this] { AvisaEnLimite(); }); }, Qt::QueuedConnection);
}

// The due alert, then the box of the missed notices (told once); the desktop's alert, one for
// both, says them all. `puedeEsperar`: with the user in another program, the desktop's alert
// comes now and the boxes wait for the user's coming back, so that no key typed there answers
// them unseen.
void TfrmPrgOstrel::AvisaEnLimite(bool conEnLimite, bool puedeEsperar) {
  const std::uint16_t enLimite = conEnLimite ? CuentaEnLimite() : 0;
  if (enLimite > 0 || FPerdidos.Hay()) {
    TAvisoEscritorio aviso = enLimite > 0 ? AvisoEnLimite(FLista) : TAvisoEscritorio{};
    AnadePerdidos(aviso, FPerdidos);
    AvisaEnEscritorio(*this, aviso);
    if (puedeEsperar && CajasEsperanAlUsuario() &&
        QGuiApplication::applicationState() != Qt::ApplicationActive) {
      FCajasEnEspera = true;
      FEnLimiteEnEspera = enLimite > 0;
      return;
    }
  }
  MuestraCajasAlerta(enLimite > 0);
}

void TfrmPrgOstrel::MuestraCajasAlerta(bool conEnLimite) {
  // Counted now: what the notification's "Hecho" or "Mañana" marked meanwhile is not due.
  const std::uint16_t enLimite = conEnLimite ? CuentaEnLimite() : 0;
  const TPerdidos perdidos = std::exchange(FPerdidos, {});
  if (enLimite > 0) Mensaje(TextoAlertaEnLimite(enLimite));
  MuestraPerdidos(*this, perdidos);
  // Only now has the user seen it all.
  if (const std::string porque = FLista.JuicioVisto(); !porque.empty()) Mensaje(porque);
}

bool TfrmPrgOstrel::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == qApp && evento->type() == QEvent::ApplicationActivate)
    QMetaObject::invokeMethod(
        this, [this] { Protege([this] { CompruebaNuevoDia(); }); }, Qt::QueuedConnection);
  return QWidget::eventFilter(objeto, evento);
}

// A new day judges the rows as a fresh start would; the notices that came inside their window
// with it bring the beep and the alert, once. Not while a box or the dialog is open (the next
// look does it), nor before the start-up's own alert had its turn.
void TfrmPrgOstrel::CompruebaNuevoDia() {
  if (!FAlertaPedida || !isVisible() || QApplication::activeModalWidget()) return;
  // An alert whose boxes wait is judged again only once the user has seen them: its day is
  // the last one seen, and a later day tells what came after it.
  if (FCajasEnEspera) {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
    FCajasEnEspera = false;
    MuestraCajasAlerta(std::exchange(FEnLimiteEnEspera, false));
  }
  if (FLista.Hoy() == FLista.JuzgadaEl()) return;
  const TNuevoDia nuevoDia = FLista.Rejuzga();
  FPerdidos = nuevoDia.Perdidos;
  AvisaEnLimite(nuevoDia.NuevosEnLimite > 0, true);
}

void TfrmPrgOstrel::btnInsertarClick() {
  Protege([&] {
    if (InsertaAviso(FLista, *this)) MuestraTotal();
  });
}

void TfrmPrgOstrel::popModificarClick() {
  Protege([&] { ModificaAviso(FLista, *this); });
}

void TfrmPrgOstrel::popBorrarClick() {
  Protege([&] {
    if (BorraAviso(FLista, *this)) MuestraTotal();
  });
}

void TfrmPrgOstrel::popHechoClick() {
  Protege([&] { MarcaFila(TClaseMarca::Hecho); });
}

void TfrmPrgOstrel::popMananaClick() {
  Protege([&] { MarcaFila(TClaseMarca::Manana); });
}

// A row that is not due has nothing to mark: the key does nothing there, as the menu offers
// nothing.
void TfrmPrgOstrel::MarcaFila(TClaseMarca clase) {
  if (const std::string porque = FLista.Marca(FLista.Rejilla().Row(), clase); !porque.empty())
    Mensaje(porque);
}

void TfrmPrgOstrel::MarcaAlerta(TClaseMarca clase) {
  Protege([&] {
    if (const std::string porque = FLista.MarcaAlerta(clase); !porque.empty()) Mensaje(porque);
  });
}

void TfrmPrgOstrel::closeEvent(QCloseEvent* evento) {
  evento->ignore();
  Protege([&] {
    if (FTerminando || FSesionTerminada || !FLista.NecesitaGuardar() || PreguntaGuardar())
      evento->accept();
  });
}

// Closing other than by "Terminar" with unsaved changes: Yes saves (an error keeps the window),
// No closes leaving the file as it was, Cancel keeps the window.
bool TfrmPrgOstrel::PreguntaGuardar() {
  switch (PreguntaCierre(TextoPreguntaGuardar, this)) {
    case TRespuestaCierre::Guardar:
      return Guarda();
    case TRespuestaCierre::NoGuardar:
      FLista.OlvidaCambios();
      return true;
    case TRespuestaCierre::Cancelar:
      break;
  }
  return false;
}

// Saves, unless the data file changed behind our back and the user, asked, keeps the other
// version (true: the window may close, nothing written) or cancels (false: it stays open).
bool TfrmPrgOstrel::Guarda() {
  if (FLista.CambiadoFuera()) {
    enum : std::size_t { Sobrescribir, Conservar, Cancelar };
    TCaja caja;
    caja.Icono = QMessageBox::Warning;
    caja.Texto = TextoCambiadoFuera(FLista.FicheroDatos());
    caja.Botones = {TBotonCaja::Propio(TextoSobrescribir, QMessageBox::DestructiveRole),
                    TBotonCaja::Propio(TextoConservarFichero, QMessageBox::RejectRole),
                    TBotonCaja::De(QMessageBox::Cancel)};
    caja.PorDefecto = caja.Escape = Cancelar;
    caja.Propietario = this;
    const std::size_t respuesta = MuestraCaja(caja);
    if (respuesta == Conservar) {
      FLista.OlvidaCambios();
      return true;
    }
    if (respuesta != Sobrescribir) return false;
  }
  FLista.Guarda();
  return true;
}

}  // namespace ostrel

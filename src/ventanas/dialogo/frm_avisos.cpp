/*
 * Builds the dialog that creates or edits a notice, and turns its fields back into a TAviso. The
 * month list and the year field drive the calendar through their change signals, while the day
 * comes from the calendar alone. The first constructor lays out the controls, connects them and
 * fills in today's date; the second runs the first and then loads an existing notice over it. Once
 * loaded, the form's own reading of that notice is kept in FMostrado, and Cambiados compares the
 * fields with it.
 */
#include "frm_avisos.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "avisos/aviso_nuevo.h"
#include "avisos/errores.h"
#include "avisos/fecha.h"
#include "avisos/textos.h"
#include "calendario.h"
#include "campo_numero.h"
#include "delegado_con_foco.h"
#include "lista_desplegable.h"
#include "validador_cp1252.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/colocacion/colocacion.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace ostrel {

namespace {

// Hands back the control with its own type, so that it can be created, placed and stored in one
// expression. It sets no parent: the caller must have given one at construction.
template <class TControl>
TControl* Coloca(TControl* control, const char* nombre, int x, int y, int ancho, int alto) {
  control->setObjectName(QLatin1String(nombre));
  control->setGeometry(x, y, ancho, alto);
  return control;
}

QLabel* CreaEtiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y,
                     int ancho, int alto) {
  auto* etiqueta = Coloca(new QLabel(texto, padre), nombre, x, y, ancho, alto);
  // QLabel centres its text vertically by default; aligned to the top, the text starts at the y
  // asked for whatever the label's height.
  etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return etiqueta;
}

QPushButton* CreaBoton(QWidget* padre, const char* nombre, const QString& texto, int x, int y) {
  auto* boton = Coloca(new QPushButton(texto, padre), nombre, x, y, 100, 25);
  // With no default button Enter does not end the dialog; a QDialog would otherwise make
  // its first auto-default button the default.
  boton->setAutoDefault(false);
  boton->setDefault(false);
  // Focus by click as well as by Tab, because keyPressEvent presses only the button that has the
  // focus.
  boton->setFocusPolicy(Qt::StrongFocus);
  return boton;
}

// Four entries of 13 pixels take 52 of the list's 57, which leaves 5 for its frame.
constexpr int AltoEntrada = 13;

}  // namespace

TfrmAvisos::TfrmAvisos(const TReloj& reloj, QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAvisos"));
  setWindowTitle(QStringLiteral("Aviso"));
  // The controls sit at fixed coordinates with no layout to move them, so the window must not
  // change size.
  setFixedSize(442, 303);
  ColocaAlMostrar(*this, CentradoSobre(propietario));
  setBackgroundRole(QPalette::Button);
  setFont(FuenteVentanas());

  lblFecha = CreaEtiqueta(this, "lblFecha", QStringLiteral("Fecha del aviso:"), 16, 12, 81, 17);
  editMes = Coloca(
      new TListaDesplegable(
          {QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
           QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"),
           QStringLiteral("Julio"), QStringLiteral("Agosto"), QStringLiteral("Septiembre"),
           QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")},
          this),
      "editMes", 104, 10, 113, 21);
  // This month and the year below are set while no signal is connected yet, so they do not move
  // the calendar. FormCreate later replaces both with the calendar's own.
  editMes->SetItemIndex(2);
  editAno = Coloca(new TCampoNumero(2000, 2050, this), "editAno", 240, 10, 50, 22);
  editAno->SetValue(2004);
  Calendario = Coloca(new TCalendario(reloj(), this), "Calendario", 104, 32, 186, 105);
  lblAntelacion =
      CreaEtiqueta(this, "lblAntelacion", QStringLiteral("Antelación:"), 16, 163, 57, 17);
  editDias = Coloca(new TCampoNumero(0, 99, this), "editDias", 72, 160, 41, 22);
  editDias->SetValue(5);
  lblDias = CreaEtiqueta(this, "lblDias", QStringLiteral("días."), 115, 163, 33, 17);
  chkRepetir = Coloca(new QCheckBox(QStringLiteral("Repetir el aviso cada:"), this), "chkRepetir",
                      16, 200, 129, 25);
  chkRepetir->setChecked(true);
  editRepeticion = Coloca(new TCampoNumero(1, 99, this), "editRepeticion", 144, 202, 41, 22);
  editRepeticion->SetValue(7);
  listaRepeticion = Coloca(new QListWidget(this), "listaRepeticion", 190, 184, 67, 57);
  listaRepeticion->setSelectionMode(QAbstractItemView::SingleSelection);
  listaRepeticion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A view does not take ownership of its delegate; having the list as parent is what gets it
  // deleted. The validator of editAviso is held by its field in the same way.
  listaRepeticion->setItemDelegate(new TDelegadoConFoco(listaRepeticion));
  for (const char* unidad : {"Días", "Semanas", "Meses", "Años"}) {
    auto* entrada = new QListWidgetItem(QString::fromUtf8(unidad), listaRepeticion);
    entrada->setSizeHint(QSize(0, AltoEntrada));  // all four fit in the list's height
  }
  btnAceptar = CreaBoton(this, "btnAceptar", QStringLiteral("Aceptar"), 320, 88);
  btnCancelar = CreaBoton(this, "btnCancelar", QStringLiteral("Cancelar"), 320, 136);
  lblAviso = CreaEtiqueta(this, "lblAviso", QStringLiteral("Texto del aviso:"), 16, 250, 89, 17);
  editAviso = Coloca(new QLineEdit(this), "editAviso", 16, 272, 417, 21);
  editAviso->setMaxLength(100);
  editAviso->setValidator(new TValidadorCp1252(editAviso));

  // Without this the order would follow creation, and both buttons would come before the notice's
  // text.
  QWidget* orden[] = {editMes,        editAno,         Calendario, editDias,   chkRepetir,
                      editRepeticion, listaRepeticion, editAviso,  btnAceptar, btnCancelar};
  for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

  // For screen readers: each label names the field it stands before; the fields no label names
  // get a name of their own.
  lblFecha->setBuddy(editMes);
  lblAntelacion->setBuddy(editDias);
  lblAviso->setBuddy(editAviso);
  editMes->setAccessibleName(QStringLiteral("Mes del aviso"));
  // The inner line edit is a widget of its own and does not take the name from the list around it.
  editMes->lineEdit()->setAccessibleName(QStringLiteral("Mes del aviso"));
  editAno->setAccessibleName(QStringLiteral("Año del aviso"));
  Calendario->setAccessibleName(QStringLiteral("Día del aviso"));
  editDias->setAccessibleName(QStringLiteral("Antelación en días"));
  editRepeticion->setAccessibleName(QStringLiteral("Repetir el aviso cada"));
  listaRepeticion->setAccessibleName(QStringLiteral("Unidad de repetición"));
  editAviso->setAccessibleName(QStringLiteral("Texto del aviso"));

  connect(editMes, &TListaDesplegable::Cambio, this,
          [this] { Protege([this] { editMesChange(); }); });
  connect(editAno, &QLineEdit::textChanged, this, [this] { Protege([this] { editAnoChange(); }); });
  connect(chkRepetir, &QCheckBox::toggled, this,
          [this] { Protege([this] { chkRepetirClick(); }); });
  connect(btnAceptar, &QPushButton::clicked, this,
          [this] { Protege([this] { btnAceptarClick(); }); });
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

  editMes->setFocus();
  // Runs after the connections, so that a year the field has to bring into its range also reaches
  // the calendar.
  Protege([this] { FormCreate(); });
}

TfrmAvisos::TfrmAvisos(const TReloj& reloj, const TAviso& aviso, QWidget* propietario)
    : TfrmAvisos(reloj, propietario) {
  setWindowTitle(QStringLiteral("Modificar aviso"));
  Protege([&] { MuestraAviso(aviso); });
}

void TfrmAvisos::MuestraAviso(const TAviso& aviso) {
  try {
    Calendario->SetFecha(FechaEfectiva(aviso.Dia, aviso.Mes, aviso.Ano));
    // Reached only when both calls above succeed. When either throws, the calendar keeps its date
    // and the flag stays false, which Cambiados relies on.
    FFechaMostrada = true;
  } catch (const TErrorFecha&) {
    // Nothing to show: the user picks a date.
  }
  editAno->SetValue(Calendario->Year());  // a year out of range moves the calendar into it
  editMes->SetItemIndex(Calendario->Month() - 1);
  editDias->SetValue(aviso.Antelacion);
  // The box starts ticked, so unticking it here fires toggled, and chkRepetirClick disables the
  // two repetition fields.
  chkRepetir->setChecked(aviso.Repetir != 0);
  editRepeticion->SetValue(aviso.Repeticion);
  // A unit beyond the four in the list falls back to the first, days.
  listaRepeticion->setCurrentRow(aviso.Unidad < listaRepeticion->count() ? aviso.Unidad : 0);
  editAviso->setText(QTexto(TextoDelAviso(aviso)));
  // Must come last, and is read from the fields, not copied from the notice: a lead of 120 days is
  // shown as 99, and keeping 99 here stops that adjustment from passing for a change by the user.
  FMostrado = Aviso();
}

void TfrmAvisos::FormCreate() {
  editAno->SetValue(Calendario->Year());
  editMes->SetItemIndex(Calendario->Month() - 1);
  listaRepeticion->setCurrentRow(0);
}

TAviso TfrmAvisos::Aviso() const {
  // Cut while still a QString, so the limit counts UTF-16 units and not UTF-8 bytes: an "ñ" counts
  // as one although it takes two bytes.
  const std::string texto =
      Utf8(editAviso->text().left(static_cast<qsizetype>(LongitudMaximaTexto)));
  return AvisoNuevo({Calendario->Day(), editMes->ItemIndex(), editAno->Value(), editDias->Value(),
                     chkRepetir->isChecked(), editRepeticion->Value(),
                     listaRepeticion->currentRow(), texto});
}

TCamposCambiados TfrmAvisos::Cambiados() const {
  // With no notice loaded there is nothing to compare with, so every field counts as changed.
  if (!FMostrado) return TCamposCambiados::Todos();
  const TAviso ahora = Aviso();
  const TAviso& antes = *FMostrado;
  TCamposCambiados cambiados;
  // When the notice's date could not be shown, the one on screen is not its own, so it counts as
  // changed even if the user leaves it alone.
  cambiados.Fecha =
      !FFechaMostrada || ahora.Dia != antes.Dia || ahora.Mes != antes.Mes || ahora.Ano != antes.Ano;
  cambiados.Antelacion = ahora.Antelacion != antes.Antelacion;
  cambiados.Repetir = ahora.Repetir != antes.Repetir;
  cambiados.Repeticion = ahora.Repeticion != antes.Repeticion;
  cambiados.Unidad = ahora.Unidad != antes.Unidad;
  cambiados.Texto = TextoAviso(ahora) != TextoAviso(antes);
  return cambiados;
}

// The date must be one before the dialog may end: what was typed stays for the user to mend.
void TfrmAvisos::btnAceptarClick() {
  // Only the date is being judged, so the other values are passed as zero or empty.
  const TCampoFecha campo = CampoFechaIlegible(
      {Calendario->Day(), editMes->ItemIndex(), editAno->Value(), 0, false, 0, 0, {}});
  if (campo == TCampoFecha::Ninguno) {
    accept();
    return;
  }
  // Indexed by the value of TCampoFecha, so the order here must follow that type's. The null entry
  // stands for Ninguno, which has already returned.
  QWidget* const campos[] = {nullptr, Calendario, editMes, editAno};
  // Only the month and the year can be typed; for the day there is no text to quote.
  const QString tecleado = campo == TCampoFecha::Mes   ? editMes->currentText()
                           : campo == TCampoFecha::Ano ? editAno->text()
                                                       : QString();
  MuestraCajaOk(QMessageBox::Warning, TextoCampoFechaIlegible(campo, Utf8(tecleado)), this);
  campos[static_cast<int>(campo)]->setFocus(Qt::OtherFocusReason);
  activateWindow();  // back from the box, where not every window system gives it back
}

// List entries count from 0 and months from 1. An index of -1 would give month 0, which SetMonth
// ignores, so the calendar would keep its month.
void TfrmAvisos::editMesChange() { Calendario->SetMonth(editMes->ItemIndex() + 1); }

// Runs on every keystroke, so typing 2028 takes the calendar through the years 2, 20 and 202. A
// picked 29 February survives this, since SetYear starts from the day picked and not from the one
// shown. An empty field reads as 2000.
void TfrmAvisos::editAnoChange() { Calendario->SetYear(editAno->Value()); }

void TfrmAvisos::chkRepetirClick() {
  // Disabling keeps the values: Aviso still reads both fields, and ticking the box again brings
  // them back as they were.
  editRepeticion->setEnabled(chkRepetir->isChecked());
  listaRepeticion->setEnabled(chkRepetir->isChecked());
}

void TfrmAvisos::keyPressEvent(QKeyEvent* evento) {
  Protege([&] {
    // Enter presses the button that has the focus, and only that one.
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (auto* boton = qobject_cast<QPushButton*>(focusWidget()); intro && boton) {
      boton->click();
      return;
    }
    // Escape closes the dialog from here. Enter outside a button finds no default button, so the
    // dialog stays open.
    QDialog::keyPressEvent(evento);
  });
}

}  // namespace ostrel

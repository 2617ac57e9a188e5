/*
 * Runs the message boxes modally and reports the pressed button as its index in the box's own
 * button list. The short forms below each fill a TCaja and pass it to MuestraCaja, which takes its
 * answer from the queue first, then from the installed response, and only then from a real
 * QMessageBox. The question forms turn that index back into an enum value, so button order and
 * enum values must change together. The queue and the response are process-wide and have no lock.
 */
#include "caja.h"

#include <QApplication>
#include <QPushButton>
#include <deque>

#include "avisos/errores.h"
#include "ventanas/colocacion/colocacion.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace ostrel {

namespace {
// Returned by reference so that RespondeCajas can replace it; it starts empty, which MuestraCaja
// tests as "no response set".
TRespuestaCaja& Respuesta() {
  static TRespuestaCaja respuesta;
  return respuesta;
}
std::deque<std::size_t>& Siguientes() {
  static std::deque<std::size_t> siguientes;
  return siguientes;
}
}  // namespace

// An empty function brings the real boxes back.
void RespondeCajas(TRespuestaCaja respuesta) { Respuesta() = std::move(respuesta); }
void FijaSiguienteRespuesta(std::size_t boton) { Siguientes().push_back(boton); }
std::size_t RespuestasPendientes() { return Siguientes().size(); }

QWidget* VentanaDeLaCaja() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // A menu or a tooltip is no window of ours to own a box: the window it came from is.
  QWidget* activa = QApplication::activeWindow();
  // windowType() is compared whole, so Qt::Popup does not cover tooltips and both are tested. A
  // submenu climbs through each menu above it; a popup with no parent ends as null and falls to
  // the search below.
  while (activa && (activa->windowType() == Qt::Popup || activa->windowType() == Qt::ToolTip))
    activa = activa->parentWidget() ? activa->parentWidget()->window() : nullptr;
  if (activa) return activa;
  // Shown but not yet given the focus by the window manager, as the due alert finds the
  // main window.
  for (QWidget* ventana : QApplication::topLevelWidgets())
    if (ventana->isVisible() && ventana->windowType() != Qt::Popup &&
        ventana->windowType() != Qt::ToolTip && !ventana->inherits("QMessageBox"))
      return ventana;
  return nullptr;
}

std::size_t MuestraCaja(const TCaja& caja) {
  // The answer is removed as it is taken: with 1 and then 0 queued, the first yes/no question gets
  // No and the next gets Yes.
  if (!Siguientes().empty()) {
    const std::size_t boton = Siguientes().front();
    Siguientes().pop_front();
    return boton;
  }
  // The response sees the box as the caller filled it, so Propietario may still be null here.
  if (Respuesta()) return Respuesta()(caja);
  // Owned by its window: kept above it by the window manager, with no taskbar button of its
  // own, centred on it, in its face.
  QWidget* const propietario = caja.Propietario ? caja.Propietario : VentanaDeLaCaja();
  QMessageBox mensaje(caja.Icono, QTexto(caja.Titulo), QTextoMensaje(caja.Texto),
                      QMessageBox::NoButton, propietario);
  mensaje.setFont(FuenteVentanas());
  // Qt's default, AutoText, would render a text that looks like markup as rich text.
  mensaje.setTextFormat(Qt::PlainText);
  if (caja.Seleccionable)
    mensaje.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Kept parallel to caja.Botones, because QMessageBox arranges its buttons by platform and role,
  // not in the order they were added.
  std::vector<QAbstractButton*> botones;
  for (const TBotonCaja& boton : caja.Botones)
    botones.push_back(boton.Estandar != QMessageBox::NoButton
                          ? static_cast<QAbstractButton*>(mensaje.addButton(boton.Estandar))
                          : mensaje.addButton(QTexto(boton.Texto), boton.Papel));
  // An index past the last button sets nothing and leaves the choice to Qt; the same holds for
  // Escape.
  if (caja.PorDefecto < botones.size())
    mensaje.setDefaultButton(static_cast<QPushButton*>(botones[caja.PorDefecto]));
  if (caja.Escape < botones.size()) mensaje.setEscapeButton(botones[caja.Escape]);
  ColocaAlMostrar(mensaje, CentradoSobre(propietario));
  mensaje.exec();
  // exec()'s own result is an opaque value for buttons with custom text, so the pressed one is
  // found by pointer.
  for (std::size_t i = 0; i < botones.size(); ++i)
    if (mensaje.clickedButton() == botones[i]) return i;
  // Closed with no button of the list pressed: counts as Escape.
  return caja.Escape;
}

void MuestraCajaOk(QMessageBox::Icon icono, std::string_view texto, QWidget* propietario) {
  TCaja caja;
  caja.Icono = icono;
  caja.Texto = texto;
  // The lone button is index 0, where PorDefecto and Escape already point.
  caja.Botones = {TBotonCaja::Propio("OK", QMessageBox::AcceptRole)};
  caja.Propietario = propietario;
  MuestraCaja(caja);
}

void MuestraCajaError(std::string_view mensaje) {
  // Owned by the window the error came from (VentanaDeLaCaja), even when it is not active.
  MuestraCajaOk(QMessageBox::Critical, TextoCajaError(mensaje), nullptr);
}

void Mensaje(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
             std::string_view t5) {
  // Owned by the window the user is in (VentanaDeLaCaja).
  MuestraCajaOk(QMessageBox::NoIcon, UneMensaje(t1, t2, t3, t4, t5), nullptr);
}

TSiNo PreguntaSiNo(std::string_view titulo, std::string_view texto, TSiNo escape,
                   QWidget* propietario) {
  TCaja caja;
  caja.Icono = QMessageBox::Question;
  caja.Titulo = titulo;
  caja.Texto = texto;
  // In TSiNo's order: Yes at 0, No at 1.
  caja.Botones = {TBotonCaja::De(QMessageBox::Yes), TBotonCaja::De(QMessageBox::No)};
  caja.PorDefecto = static_cast<std::size_t>(TSiNo::Si);
  caja.Escape = static_cast<std::size_t>(escape);
  caja.Propietario = propietario;
  return MuestraCaja(caja) == static_cast<std::size_t>(TSiNo::Si) ? TSiNo::Si : TSiNo::No;
}

TRespuestaCierre PreguntaCierre(std::string_view texto, QWidget* propietario) {
  TCaja caja;
  caja.Icono = QMessageBox::Question;
  caja.Texto = texto;
  caja.Botones = {TBotonCaja::De(QMessageBox::Yes), TBotonCaja::De(QMessageBox::No),
                  TBotonCaja::De(QMessageBox::Cancel)};
  caja.PorDefecto = static_cast<std::size_t>(TRespuestaCierre::Guardar);
  caja.Escape = static_cast<std::size_t>(TRespuestaCierre::Cancelar);
  caja.Propietario = propietario;
  switch (MuestraCaja(caja)) {
    case static_cast<std::size_t>(TRespuestaCierre::Guardar):
      return TRespuestaCierre::Guardar;
    case static_cast<std::size_t>(TRespuestaCierre::NoGuardar):
      return TRespuestaCierre::NoGuardar;
    // Index 2, or one outside the three, cancels rather than deciding about the changes.
    default:
      return TRespuestaCierre::Cancelar;
  }
}

}  // namespace ostrel

/*
 * Builds a QMessageBox from a TCaja, runs it modally and turns the clicked button back into its
 * index in Botones, unless a stored response answers first.
 */
#include "caja_mensaje.h"

#include <QPushButton>

#include "colocacion.h"
#include "qtexto.h"

namespace ostrel {

namespace {
TRespuestaCaja& Respuesta() {
  static TRespuestaCaja respuesta;
  return respuesta;
}
}  // namespace

// An empty function brings the real boxes back.
void RespondeCajas(TRespuestaCaja respuesta) { Respuesta() = std::move(respuesta); }

std::size_t MuestraCaja(const TCaja& caja) {
  if (Respuesta()) return Respuesta()(caja);
  QMessageBox mensaje(caja.Icono, QTexto(caja.Titulo), QTextoMensaje(caja.Texto),
                      QMessageBox::NoButton, caja.Propietario);
  mensaje.setTextFormat(Qt::PlainText);
  if (caja.Seleccionable)
    mensaje.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  std::vector<QAbstractButton*> botones;
  for (const TBotonCaja& boton : caja.Botones)
    botones.push_back(boton.Estandar != QMessageBox::NoButton
                          ? static_cast<QAbstractButton*>(mensaje.addButton(boton.Estandar))
                          : mensaje.addButton(QTexto(boton.Texto), boton.Papel));
  // An index past the end, as with no buttons, leaves the choice to Qt.
  if (caja.PorDefecto < botones.size())
    mensaje.setDefaultButton(static_cast<QPushButton*>(botones[caja.PorDefecto]));
  if (caja.Escape < botones.size()) mensaje.setEscapeButton(botones[caja.Escape]);
  ColocaAlMostrar(mensaje, CentradoEnPantalla());
  mensaje.exec();
  // With Yes, No and Cancel in Botones, clicking No returns 1.
  for (std::size_t i = 0; i < botones.size(); ++i)
    if (mensaje.clickedButton() == botones[i]) return i;
  // Reached when no listed button was clicked, so it counts as escaping.
  return caja.Escape;
}

}  // namespace ostrel

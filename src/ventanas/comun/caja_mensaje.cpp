#include "caja_mensaje.h"

#include <QApplication>
#include <QPushButton>

#include "colocacion.h"
#include "fuente_ventanas.h"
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

QWidget* VentanaDeLaCaja() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // A menu or a tooltip is no window of ours to own a box: the window it came from is.
  QWidget* activa = QApplication::activeWindow();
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
  if (Respuesta()) return Respuesta()(caja);
  // Owned by its window: kept above it by the window manager, with no taskbar button of its
  // own, centred on it, in its face.
  QWidget* const propietario = caja.Propietario ? caja.Propietario : VentanaDeLaCaja();
  QMessageBox mensaje(caja.Icono, QTexto(caja.Titulo), QTextoMensaje(caja.Texto),
                      QMessageBox::NoButton, propietario);
  mensaje.setFont(FuenteVentanas());
  mensaje.setTextFormat(Qt::PlainText);
  if (caja.Seleccionable)
    mensaje.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  std::vector<QAbstractButton*> botones;
  for (const TBotonCaja& boton : caja.Botones)
    botones.push_back(boton.Estandar != QMessageBox::NoButton
                          ? static_cast<QAbstractButton*>(mensaje.addButton(boton.Estandar))
                          : mensaje.addButton(QTexto(boton.Texto), boton.Papel));
  if (caja.PorDefecto < botones.size())
    mensaje.setDefaultButton(static_cast<QPushButton*>(botones[caja.PorDefecto]));
  if (caja.Escape < botones.size()) mensaje.setEscapeButton(botones[caja.Escape]);
  ColocaAlMostrar(mensaje, CentradoSobre(propietario));
  mensaje.exec();
  for (std::size_t i = 0; i < botones.size(); ++i)
    if (mensaje.clickedButton() == botones[i]) return i;
  return caja.Escape;
}

}  // namespace ostrel

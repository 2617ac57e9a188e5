// The commands that change the list: insert, modify and delete. The list decides; these ask
// the user and show what it says.

#include "avisos/errores.h"
#include "avisos/textos.h"
#include "frm_prg_ostrel.h"
#include "rejilla_avisos.h"
#include "ventanas/comun/caja_mensaje.h"
#include "ventanas/comun/mensaje.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/dialogo/frm_avisos.h"

namespace ostrel {

void TfrmPrgOstrel::MuestraNegativa(TNegativa negativa) {
  switch (negativa) {
    case TNegativa::Llena:
      Mensaje(TextoLlenoPrimero, TextoLlenoSegundo);
      break;
    case TNegativa::Bloqueada:
      Mensaje(TextoNoCargado(FLista.FicheroDatos()));
      break;
    case TNegativa::OtraCopia:
      Mensaje(TextoOtraCopia);
      break;
    case TNegativa::OtroPrograma:
      Mensaje(TextoOtroPrograma);
      break;
    case TNegativa::SoloLectura:
      Mensaje(TextoSoloLectura);
      break;
    case TNegativa::Ninguna:
    case TNegativa::SinFila:
      break;
  }
}

void TfrmPrgOstrel::btnInsertarClick() {
  Protege([&] {
    if (const TNegativa negativa = FLista.PuedeInsertar(); negativa != TNegativa::Ninguna) {
      MuestraNegativa(negativa);
      return;
    }
    TfrmAvisos dialogo(FLista.Reloj(), this);
    if (dialogo.exec() != QDialog::Accepted) return;
    const TNegativa negativa = FLista.Inserta(dialogo.Aviso());
    if (negativa != TNegativa::Ninguna) {
      MuestraNegativa(negativa);
      return;
    }
    MuestraTotal();
  });
}

// The dialog opens on the row's notice; the list judges what comes back, the grid shows it.
void TfrmPrgOstrel::popModificarClick() {
  Protege([&] {
    const int r = FLista.Rejilla().Row();
    if (const TNegativa negativa = FLista.PuedeModificar(r); negativa != TNegativa::Ninguna) {
      MuestraNegativa(negativa);
      return;
    }
    TfrmAvisos dialogo(FLista.Reloj(), FLista.Avisos().Aviso(static_cast<std::uint16_t>(r)), this);
    if (dialogo.exec() != QDialog::Accepted) return;
    MuestraNegativa(FLista.Modifica(r, dialogo.Aviso(), dialogo.Cambiados()));
  });
}

void TfrmPrgOstrel::popBorrarClick() {
  Protege([&] {
    const int r = FLista.Rejilla().Row();
    if (const TNegativa negativa = FLista.PuedeBorrar(r); negativa != TNegativa::Ninguna) {
      MuestraNegativa(negativa);
      return;
    }
    TCaja pregunta;
    pregunta.Icono = QMessageBox::Question;
    pregunta.Titulo = TituloConfirmacion;
    pregunta.Texto = TextoConfirmacionBorrado(FLista.Rejilla(), r);
    pregunta.Botones = {TBotonCaja::De(QMessageBox::Yes), TBotonCaja::De(QMessageBox::No)};
    pregunta.PorDefecto = 0;
    pregunta.Escape = 1;
    pregunta.Propietario = this;
    if (MuestraCaja(pregunta) != 0) return;
    FLista.Borra(r);
    MuestraTotal();
  });
}

}  // namespace ostrel

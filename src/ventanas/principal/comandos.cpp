/*
 * The commands share one course: the list is asked whether it would take the change, then the user
 * has a say, and only an accepted answer reaches the list. Refusals go to MuestraNegativa, and
 * after the list has been called DiceCambiosSinApuntar shows whatever text it has to tell.
 */
#include "comandos.h"

#include "avisos/textos.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/dialogo/frm_avisos.h"

namespace ostrel {

void MuestraNegativa(TNegativa negativa, const TListaAvisos& lista) {
  switch (negativa) {
    case TNegativa::Llena:
      Mensaje(TextoLlenoPrimero, TextoLlenoSegundo);
      break;
    case TNegativa::Bloqueada:
      Mensaje(TextoNoCargado(lista.FicheroDatos()));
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

// An empty text means there is nothing to tell, and no box appears.
void DiceCambiosSinApuntar(TListaAvisos& lista) {
  if (const std::string texto = lista.CambiosSinApuntar(); !texto.empty()) Mensaje(texto);
}

bool InsertaAviso(TListaAvisos& lista, QWidget& ventana) {
  // Asked before the dialog opens, so that nobody fills in a notice the list would refuse anyway.
  if (const TNegativa negativa = lista.PuedeInsertar(); negativa != TNegativa::Ninguna) {
    MuestraNegativa(negativa, lista);
    return false;
  }
  TfrmAvisos dialogo(lista.Reloj(), &ventana);
  if (dialogo.exec() != QDialog::Accepted) return false;
  // The list may still refuse here, after the dialog; Ninguna shows no box and is the one answer
  // that returns true.
  const TNegativa negativa = lista.Inserta(dialogo.Aviso());
  MuestraNegativa(negativa, lista);
  DiceCambiosSinApuntar(lista);
  return negativa == TNegativa::Ninguna;
}

// The dialog opens on the row's notice; the list judges what comes back, the grid shows it.
void ModificaAviso(TListaAvisos& lista, QWidget& ventana) {
  const int r = lista.Rejilla().Row();
  if (const TNegativa negativa = lista.PuedeModificar(r); negativa != TNegativa::Ninguna) {
    MuestraNegativa(negativa, lista);
    return;
  }
  // Grid row and store slot share the same number, so r picks the notice directly.
  TfrmAvisos dialogo(lista.Reloj(), lista.Avisos().Aviso(static_cast<std::uint16_t>(r)), &ventana);
  if (dialogo.exec() != QDialog::Accepted) return;
  MuestraNegativa(lista.Modifica(r, dialogo.Aviso(), dialogo.Cambiados()), lista);
  DiceCambiosSinApuntar(lista);
}

bool BorraAviso(TListaAvisos& lista, QWidget& ventana) {
  const int r = lista.Rejilla().Row();
  if (const TNegativa negativa = lista.PuedeBorrar(r); negativa != TNegativa::Ninguna) {
    MuestraNegativa(negativa, lista);
    return false;
  }
  // No is the default answer; anything but Yes leaves the row in place.
  if (PreguntaSiNo(TituloConfirmacion, TextoConfirmacionBorrado(lista.Rejilla(), r), TSiNo::No,
                   &ventana) != TSiNo::Si)
    return false;
  lista.Borra(r);
  DiceCambiosSinApuntar(lista);
  return true;
}

}  // namespace ostrel

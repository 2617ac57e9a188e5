#pragma once
// The commands that change the list: insert, modify and delete. The list decides; these ask
// the user (the notice dialog, the delete question) and show what it says, in boxes owned by
// `ventana`. The main window's buttons, menu and keys call them.

#include "avisos/lista_avisos.h"

class QWidget;

namespace ostrel {

// Each returns whether the list's number of notices changed, for the window's total.
bool InsertaAviso(TListaAvisos& lista, QWidget& ventana);
void ModificaAviso(TListaAvisos& lista, QWidget& ventana);  // the current row's
bool BorraAviso(TListaAvisos& lista, QWidget& ventana);     // the current row's, asked first

// Why the list refused a change, told in a box; nothing for Ninguna and SinFila.
void MuestraNegativa(TNegativa negativa, const TListaAvisos& lista);

}  // namespace ostrel

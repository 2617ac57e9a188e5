// The desktop's alert on Windows: the task-bar button flashes, the alert's sound, and a tray
// icon's balloon, which Windows shows in its notification centre.

#include <QApplication>
#include <QWidget>

#include "aviso_escritorio.h"
#include "bandeja_aviso.h"
#include "pitido.h"

namespace ostrel {

void AvisaEnEscritorio(QWidget& ventana, const TAvisoEscritorio& aviso) {
  QApplication::alert(&ventana);
  PitidoAlerta();
  TBandejaAviso::Instancia().Muestra(ventana, aviso);
}

// A box cannot take the foreground from another program on Windows, and the balloon goes once
// no box is open: the boxes come at once.
bool CajasEsperanAlUsuario() { return false; }

void AlMarcarDesdeEscritorio(std::function<void(TClaseMarca)>) {}

void PreparaAvisosEscritorio() {}

}  // namespace ostrel

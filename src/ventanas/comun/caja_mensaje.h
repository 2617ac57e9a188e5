#pragma once
// Every message box the program shows: a caption, an icon, a plain text and its buttons, owned
// by its window and centred on it, in the windows' face. Tests answer it through a seam instead
// of a person.

#include <QMessageBox>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "avisos/textos.h"

namespace ostrel {

struct TBotonCaja {
  // One of Qt's own (Yes, No, Cancel: in the user's language where the translation is there),
  QMessageBox::StandardButton Estandar = QMessageBox::NoButton;
  // or one of ours, with this text and role.
  std::string Texto;
  QMessageBox::ButtonRole Papel = QMessageBox::AcceptRole;

  static TBotonCaja De(QMessageBox::StandardButton boton) { return {boton, {}, {}}; }
  static TBotonCaja Propio(std::string_view texto, QMessageBox::ButtonRole papel) {
    return {QMessageBox::NoButton, std::string(texto), papel};
  }
};

struct TCaja {
  QMessageBox::Icon Icono = QMessageBox::NoIcon;
  std::string Titulo{TituloAplicacion};
  std::string Texto;  // UTF-8 with carriage-return line breaks, shown as plain text
  std::vector<TBotonCaja> Botones;
  std::size_t PorDefecto = 0;      // pressed by Enter
  std::size_t Escape = 0;          // pressed by Esc and by the close box
  QWidget* Propietario = nullptr;  // none: VentanaDeLaCaja()
  bool Seleccionable = false;      // the text can be selected and copied, as a list to keep
};

// The window a box without a named owner belongs to: the modal window open (a dialog, another
// box), else the active window, else the window shown; none before any window is shown, and
// then the box stands alone, centred on the screen.
QWidget* VentanaDeLaCaja();

// Shows the box modally and returns the index of the button pressed.
std::size_t MuestraCaja(const TCaja& caja);

// The seam: while a response is set, MuestraCaja shows nothing and returns what it answers.
using TRespuestaCaja = std::function<std::size_t(const TCaja&)>;
void RespondeCajas(TRespuestaCaja respuesta);

}  // namespace ostrel

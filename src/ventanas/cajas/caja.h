#pragma once
// Every message box the program shows: a caption, an icon, a plain text and its buttons, owned
// by its window and centred on it, in the windows' face. The general box (TCaja, MuestraCaja),
// the few kinds the program asks (OK, error, a yes/no question, the close question) built on
// it, and the seams through which tests answer a box instead of a person.

#include <QMessageBox>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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

// A box with one "OK" button, which Enter and Esc press too; `texto` UTF-8 with carriage-return
// line breaks; `propietario` null: VentanaDeLaCaja(). Returns when the user has closed it.
void MuestraCajaOk(QMessageBox::Icon icono, std::string_view texto, QWidget* propietario);

// The standard error box: error icon, "OK", a full stop added where due.
void MuestraCajaError(std::string_view mensaje);

// The program's plain message box: the non-empty texts as paragraphs, "OK".
void Mensaje(std::string_view t1, std::string_view t2 = {}, std::string_view t3 = {},
             std::string_view t4 = {}, std::string_view t5 = {});

// A question answered Yes or No; Enter is Yes, Esc and the close box give `escape`. The values
// are the buttons' places in the box.
enum class TSiNo : std::size_t { Si = 0, No = 1 };
TSiNo PreguntaSiNo(std::string_view titulo, std::string_view texto, TSiNo escape,
                   QWidget* propietario);

// Closing with unsaved changes: Yes, No, Cancel; Enter is Yes, Esc and the close box Cancel.
enum class TRespuestaCierre : std::size_t { Guardar = 0, NoGuardar = 1, Cancelar = 2 };
TRespuestaCierre PreguntaCierre(std::string_view texto, QWidget* propietario);

// The seams, for tests. The next box asked is answered with the button at `boton` and not
// shown; each call queues one answer, for one box.
void FijaSiguienteRespuesta(std::size_t boton);
inline void FijaSiguienteRespuesta(TSiNo respuesta) {
  FijaSiguienteRespuesta(static_cast<std::size_t>(respuesta));
}
inline void FijaSiguienteRespuesta(TRespuestaCierre respuesta) {
  FijaSiguienteRespuesta(static_cast<std::size_t>(respuesta));
}
// How many queued answers no box has taken yet.
std::size_t RespuestasPendientes();

// While a response is set, every box with no queued answer is given to it instead of being
// shown, and MuestraCaja returns what it answers: for a test that reads the boxes asked.
using TRespuestaCaja = std::function<std::size_t(const TCaja&)>;
void RespondeCajas(TRespuestaCaja respuesta);

}  // namespace ostrel

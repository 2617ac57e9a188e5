#pragma once
// A changed notice: what the user changed in the dialog, over what the record held. A field
// the user left alone keeps its stored value, even where the dialog could only show it another
// way (day 31 shown as 30 April, an interval the field's range cannot hold).

#include "aviso.h"

namespace ostrel {

// Which of the dialog's fields the user left holding something else than they showed.
struct TCamposCambiados {
  bool Fecha = false;  // day, month and year, as one date
  bool Antelacion = false;
  bool Repetir = false;  // the repeat box
  bool Repeticion = false;
  bool Unidad = false;
  bool Texto = false;

  static constexpr TCamposCambiados Todos() { return {true, true, true, true, true, true}; }
  bool operator==(const TCamposCambiados&) const = default;
};

// `guardado` with the fields named in `cambiados` taken from `delDialogo`; every other byte,
// the ones after the text and Reserva included, as stored.
TAviso AvisoModificado(const TAviso& guardado, const TAviso& delDialogo,
                       const TCamposCambiados& cambiados);

}  // namespace ostrel

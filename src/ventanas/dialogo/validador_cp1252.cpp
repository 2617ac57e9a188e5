#include "validador_cp1252.h"

#include <algorithm>

#include "avisos/cp1252.h"
#include "ventanas/comun/pitido.h"

namespace ostrel {

QValidator::State TValidadorCp1252::validate(QString& texto, int&) const {
  const QList<uint> caracteres = texto.toUcs4();
  if (std::all_of(caracteres.begin(), caracteres.end(),
                  [](uint c) { return CabeEnCp1252(static_cast<char32_t>(c)); }))
    return Acceptable;
  // The line edit only asks about a change it is about to make: refusing it is heard.
  Pitido();
  return Invalid;
}

}  // namespace ostrel

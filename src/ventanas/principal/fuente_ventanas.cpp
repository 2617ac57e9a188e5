/*
 * Builds the windows' font afresh on each call, sized in pixels so its height doesn't follow the
 * logical dpi.
 */
#include "fuente_ventanas.h"

#include <QStringList>

namespace ostrel {

QFont FuenteVentanas() {
  QFont fuente;
  fuente.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
  fuente.setStyleHint(QFont::SansSerif);
  fuente.setPixelSize(11);
  fuente.setWeight(QFont::Normal);
  fuente.setStyleStrategy(QFont::NoAntialias);
  return fuente;
}

}  // namespace ostrel

/*
 * Makes Qt pass fractional scale factors on to the windows unrounded.
 */
#include "escala.h"

#include <QGuiApplication>

namespace ostrel {

void PreparaEscala() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

}  // namespace ostrel

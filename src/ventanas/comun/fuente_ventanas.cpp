#include "fuente_ventanas.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "fuentes_propias.h"
#include "ruta_fuente_ventanas.h"

namespace ostrel {

namespace {
const QString Familia = QStringLiteral("MS Sans Serif");
}

QString CargaFuenteVentanas(const std::filesystem::path& programa) {
  // Loaded even where the system has a face of that name: ours is the one measured.
  const std::filesystem::path fichero = RutaFuenteVentanas(programa);
  // Our own font configuration, when in use, already holds that very file.
  if (!fichero.empty() && fichero != FuenteVentanasPropia())
    QFontDatabase::addApplicationFont(QString::fromStdU16String(fichero.u16string()));
  return QFontInfo(FuenteVentanas()).family();
}

QFont FuenteVentanas() {
  QFont fuente;
  fuente.setFamilies({Familia, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
  fuente.setStyleHint(QFont::SansSerif);
  fuente.setPixelSize(11);
  fuente.setWeight(QFont::Normal);
  fuente.setStyleStrategy(QFont::NoAntialias);
  return fuente;
}

}  // namespace ostrel

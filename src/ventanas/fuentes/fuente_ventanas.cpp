#include "fuente_ventanas.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

#include "fuentes_propias.h"
#include "ruta_fuente_ventanas.h"
#include "ventanas/comun/qtexto.h"

namespace ostrel {

QString CargaFuenteVentanas(const std::filesystem::path& programa) {
  // Loaded even where the system has faces of those names: ours are the ones measured.
  const std::vector<std::filesystem::path>& propias = FuentesVentanasPropias();
  for (const std::filesystem::path& fichero : RutasFuentesVentanas(programa))
    // Our own font configuration, when in use, already holds those very files.
    if (std::find(propias.begin(), propias.end(), fichero) == propias.end())
      QFontDatabase::addApplicationFont(QRuta(fichero));
  return QFontInfo(FuenteVentanas()).family();
}

QFont FuenteVentanas(qreal escala) {
  const bool mapaDeBits = qFuzzyCompare(escala, 1.0);
  const QString disenada = QStringLiteral("MS Sans Serif"), escalada = QStringLiteral("Tahoma");
  QFont fuente;
  fuente.setFamilies({mapaDeBits ? disenada : escalada, mapaDeBits ? escalada : disenada,
                      QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans")});
  fuente.setStyleHint(QFont::SansSerif);
  fuente.setPixelSize(11);
  fuente.setWeight(QFont::Normal);
  if (mapaDeBits) fuente.setStyleStrategy(QFont::NoAntialias);
  // Hinted only up and down, as fontconfig's "slight": the advances keep the face's widths
  // instead of growing to whole device pixels, on Windows as on Linux.
  else
    fuente.setHintingPreference(QFont::PreferVerticalHinting);
  return fuente;
}

QFont FuenteVentanas() { return FuenteVentanas(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0); }

}  // namespace ostrel

#include "aplicacion.h"

#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QToolTip>
#include <QTranslator>

#include "avisos/textos.h"
#include "avisos/version.h"
#include "icono/ostrel.xpm"
#include "qtexto.h"
#include "ventanas/fuentes/fuente_ventanas.h"

namespace ostrel {

void PreparaAplicacion(QApplication& aplicacion) {
  QApplication::setApplicationName(QTexto(TituloAplicacion));
  QApplication::setApplicationVersion(QTexto(VersionOstrel));
  // The desktop entry's name: Wayland desktops match the window to its entry and icon by it.
  QGuiApplication::setDesktopFileName(QTexto(IdEscritorio));
  // Read from the array compiled in: a file would make Qt look through its image plugins.
  QApplication::setWindowIcon(QIcon(QPixmap(ostrel_xpm)));
  CargaFuenteVentanas(RutaDelPrograma());
  // The context menu and the tooltips in the windows' face too, not the desktop's.
  QApplication::setFont(FuenteVentanas(), "QMenu");
  QToolTip::setFont(FuenteVentanas());
  auto* traductor = new QTranslator(&aplicacion);
  if (traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(traductor);
}

std::filesystem::path RutaDelPrograma() {
  // Qt writes "/" on Windows too; every path the program shows starts here, so it is written
  // as the system writes it.
  return std::filesystem::path(
      QDir::toNativeSeparators(QApplication::applicationFilePath()).toStdU16String());
}

}  // namespace ostrel

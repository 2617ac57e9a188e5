// The program: the application, its title, the main window with its whole start-up, the loop.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "avisos/fecha.h"
#include "avisos/textos.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/principal/frm_prg_ostrel.h"

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(ostrel::QTexto(ostrel::TituloAplicacion));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/ostrel/ostrel.xpm")));
  // The platform's own boxes (Yes, No, Cancel) speak Spanish like the rest of the program.
  QTranslator traductor;
  if (traductor.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traductor);

  // Creating the window loads the data file and builds every row before anything is shown.
  ostrel::TfrmPrgOstrel frmPrgOstrel(QApplication::applicationFilePath().toStdString(),
                                     ostrel::HoyLocal());
  frmPrgOstrel.show();
  return QApplication::exec();
}

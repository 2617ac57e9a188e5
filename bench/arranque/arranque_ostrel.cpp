// The program's own start-up (the same steps as src/ostrel/main.cpp), ending at its first frame.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "avisos/fecha.h"
#include "avisos/textos.h"
#include "primer_fotograma.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/principal/frm_prg_ostrel.h"

int main(int argc, char** argv) {
  QApplication aplicacion(argc, argv);
  QApplication::setApplicationName(ostrel::QTexto(ostrel::TituloAplicacion));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/ostrel/ostrel.xpm")));
  QTranslator traductor;
  if (traductor.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traductor);

  ostrel::TfrmPrgOstrel frmPrgOstrel(QApplication::applicationFilePath().toStdString(),
                                     ostrel::HoyLocal());
  SalAlPrimerFotograma(frmPrgOstrel);
  frmPrgOstrel.show();
  return QApplication::exec();
}

// The program's own start-up (the same steps as src/ostrel/main.cpp), ending at its first frame.

#include <QApplication>

#include "avisos/reloj.h"
#include "avisos/ruta_datos.h"
#include "primer_fotograma.h"
#include "ventanas/comun/aplicacion.h"
#include "ventanas/fuentes/escala.h"
#include "ventanas/fuentes/fuentes_propias.h"
#include "ventanas/principal/frm_prg_ostrel.h"

int main(int argc, char** argv) {
  // Before Qt reads any font: the windows' font and its fallback, if they are at hand.
  ostrel::PreparaFuentesPropias();
  ostrel::PreparaEscala();
  QApplication aplicacion(argc, argv);
  ostrel::PreparaAplicacion(aplicacion);
  ostrel::TfrmPrgOstrel frmPrgOstrel(ostrel::RutaDatos(ostrel::RutaDelPrograma()),
                                     ostrel::RelojLocal());
  SalAlPrimerFotograma(frmPrgOstrel);
  frmPrgOstrel.show();
  return QApplication::exec();
}

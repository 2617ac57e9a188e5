// The program: the application, its title, the main window with its whole start-up, the loop.

#include <QApplication>

#include "avisos/ficheros_lista.h"
#include "avisos/reloj.h"
#include "avisos/ruta_datos.h"
#include "ventanas/comun/aplicacion.h"
#include "ventanas/fuentes/escala.h"
#include "ventanas/fuentes/fuentes_propias.h"
#include "ventanas/principal/frm_prg_ostrel.h"
#ifdef OSTREL_VENTANA_UNICA
#include "ventanas/comun/ventana_unica.h"
#endif

int main(int argc, char** argv) {
  // Before Qt reads any font: the windows' font and its fallback, if they are at hand.
  ostrel::PreparaFuentesPropias();
  ostrel::PreparaEscala();
#ifdef OSTREL_VENTANA_UNICA
  const QByteArray testigo = ostrel::TestigoDeArranque();
#endif
  QApplication aplicacion(argc, argv);
  ostrel::PreparaAplicacion(aplicacion);
  // Settled before any window exists: the per-user folder, which data file, and today from
  // the local clock.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  const std::filesystem::path ficheroDatos = ostrel::RutaDatos(ostrel::RutaDelPrograma());
#ifdef OSTREL_VENTANA_UNICA
  // Launched again while this user's copy has the list open here: that window comes forward.
  ostrel::TVentanaUnica ventanaUnica(ficheroDatos);
  if (ventanaUnica.AdelantaLaOtra(testigo)) return 0;
#endif
  // Creating the window loads the data file and builds every row before anything is shown.
  ostrel::TfrmPrgOstrel frmPrgOstrel(ficheroDatos, ostrel::RelojLocal());
#ifdef OSTREL_VENTANA_UNICA
  ventanaUnica.PonVentana(&frmPrgOstrel);
#endif
  frmPrgOstrel.AtiendeFinDeSesion();
  frmPrgOstrel.show();
  return QApplication::exec();
}

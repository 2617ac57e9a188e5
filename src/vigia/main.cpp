// ostrel-vigia: the Linux login entry. Looks at the notices of the Ostrel beside it at login, each
// morning and at each wake from sleep, and starts that program when there is something to tell.

#include <QCoreApplication>

#include "avisos/ficheros_lista.h"
#include "avisos/ruta_datos.h"
#include "avisos/ruta_ejecutable.h"
#include "vigia.h"

int main(int argc, char** argv) {
  QCoreApplication aplicacion(argc, argv);
  // The same per-user folder and data file the program opens.
  ostrel::FijaCarpetaUsuario(ostrel::CarpetaDatosUsuario());
  ostrel::TVigia vigia(ostrel::RutaEjecutable().parent_path() / "Ostrel");
  vigia.Empieza();
  return QCoreApplication::exec();
}

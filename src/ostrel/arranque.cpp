#include "arranque.h"

#include <QEvent>
#include <QMetaObject>

#include "avisos/ficheros_lista.h"
#include "avisos/reloj.h"
#include "avisos/ruta_datos.h"
#include "ventanas/comun/aplicacion.h"
#include "ventanas/comun/aviso_escritorio.h"
#include "ventanas/fuentes/escala.h"
#include "ventanas/fuentes/fuentes_propias.h"

namespace ostrel {
namespace {

// Calls `despues` once, queued behind the window's first paint: it runs once that frame is on
// the screen, and before anything the paint itself queued (the due alert).
class TTrasPrimeraPintura : public QObject {
 public:
  TTrasPrimeraPintura(QWidget& ventana, std::function<void()> despues)
      : QObject(&ventana), FDespues(std::move(despues)) {
    ventana.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Paint) {
      objeto->removeEventFilter(this);
      QMetaObject::invokeMethod(this, FDespues, Qt::QueuedConnection);
    }
    return QObject::eventFilter(objeto, evento);
  }

 private:
  std::function<void()> FDespues;
};

}  // namespace

TArranque::TAntesDeQt::TAntesDeQt() {
  // Before Qt reads any font: the windows' font and its fallback, if they are at hand.
  PreparaFuentesPropias();
  PreparaEscala();
  Testigo = TestigoDeArranque();
}

TArranque::TArranque(int& argc, char** argv) : FAplicacion(argc, argv) {
  PreparaAplicacion(FAplicacion);
  // The notification service is asked what it can do before the window exists: the session
  // bus it answers on is the one Qt's accessibility joins at the start anyway.
  PreparaAvisosEscritorio();
  // Settled before any window exists: the per-user folder, which data file, and today from
  // the local clock.
  FijaCarpetaUsuario(CarpetaDatosUsuario());
  const std::filesystem::path ficheroDatos = RutaDatos(RutaDelPrograma());
  // Launched again while this user's copy has the list open here: that window comes forward.
  FVentanaUnica = std::make_unique<TVentanaUnica>(ficheroDatos);
  if (FVentanaUnica->AdelantaLaOtra(FAntesDeQt.Testigo)) return;
  // Creating the window loads the data file and builds every row before anything is shown.
  FVentana = std::make_unique<TfrmPrgOstrel>(ficheroDatos, RelojLocal());
  FVentanaUnica->PonVentana(FVentana.get());
  FVentana->AtiendeFinDeSesion();
  // Installed first, so that whatever watches the paint after it (the benchmark's end) sees
  // the same frame before this runs.
  new TTrasPrimeraPintura(*FVentana, [this] { TrasElPrimerFotograma(); });
}

TArranque::~TArranque() = default;

void TArranque::TrasElPrimerFotograma() { FVentanaUnica->Escucha(); }

int TArranque::Ejecuta() {
  if (!FVentana) return 0;
  FVentana->show();
  return QApplication::exec();
}

}  // namespace ostrel

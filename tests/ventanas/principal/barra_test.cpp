// The grid's vertical scroll bar: drawn as the application's style draws it, without the raster
// engine's thread pool, which would otherwise start and wait for threads at the first frame.

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QThreadPool>

#include "apoyo_ventana.h"
#include "controles.h"
#include "ventanas/principal/estilo_barra.h"
#include "ventanas/principal/rejilla_avisos.h"

namespace prueba {
namespace {

// Threads of this process, from the kernel's own list.
qsizetype Hilos() {
  return QDir(QStringLiteral("/proc/self/task"))
      .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
      .size();
}

class BarraRejilla : public TPruebaVentana {
 protected:
  // A full list, so the bar runs the grid's whole height; no notice due, so no alert.
  void SetUp() override {
    carpeta.Escribe(
        std::vector<ostrel::TAviso>(150, Aviso(20, 6, 2024, 5, false, 0, 0, "Aviso corriente")));
    ventana = Abre(carpeta);
    Muestra(*ventana);
    barra = Control<ostrel::TRejillaAvisos>(*ventana, "gridAvisos")->verticalScrollBar();
  }
  void TearDown() override {
    ventana.reset();
    TPruebaVentana::TearDown();
  }

  TCarpetaDatos carpeta;
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
  QScrollBar* barra = nullptr;
};

TEST_F(BarraRejilla, PaintingTheWindowStartsNoThread) {
  ASSERT_GT(barra->height(), 2 * ostrel::TEstiloBarra::AltoBanda);
  QThreadPool::globalInstance()->waitForDone();  // the pool's idle threads gone
  const qsizetype antes = Hilos();
  ventana->grab();
  EXPECT_EQ(Hilos(), antes);
}

TEST_F(BarraRejilla, DrawnAsTheApplicationsStyleDrawsIt) {
  QStyle* propio = barra->style();
  ASSERT_NE(dynamic_cast<ostrel::TEstiloBarra*>(propio), nullptr);
  for (const int valor :
       {barra->minimum(), (barra->minimum() + barra->maximum()) / 2, barra->maximum()}) {
    SCOPED_TRACE(valor);
    barra->setValue(valor);
    const QImage nuestra = barra->grab().toImage();
    barra->setStyle(nullptr);
    const QImage suya = barra->grab().toImage();
    barra->setStyle(propio);
    EXPECT_EQ(nuestra, suya);
  }
}

}  // namespace
}  // namespace prueba

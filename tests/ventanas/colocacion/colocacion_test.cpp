// Where the windows and boxes open, by their frames: the main window at its designed place
// moved just inside a small or scaled screen, the dialog and the boxes centred over the main
// window, the about box centred on the screen.

#include "ventanas/colocacion/colocacion.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "apoyo_ventana.h"
#include "modal.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/principal/frm_sobre_el_programa.h"

namespace prueba {
namespace {

TEST(DentroDe, MovesTheLeastDistanceIntoTheZone) {
  const QRect zona(0, 0, 800, 600);
  struct {
    const char* caso;
    QRect marco;
    QPoint esperado;
  } const casos[] = {
      {"inside", {245, 204, 300, 200}, {245, 204}},
      {"touching the far edges", {500, 400, 300, 200}, {500, 400}},
      {"one pixel over the right edge", {501, 100, 300, 200}, {500, 100}},
      {"over the bottom only", {245, 204, 746, 497}, {54, 103}},
      {"left of and above the zone", {-20, -5, 300, 200}, {0, 0}},
      {"wider and taller than the zone", {100, 100, 900, 700}, {0, 0}},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(ostrel::DentroDe(caso.marco, zona), caso.esperado) << caso.caso;
  // A zone that does not start at the origin, as beside a panel.
  EXPECT_EQ(ostrel::DentroDe({0, 0, 100, 100}, {30, 24, 800, 576}), QPoint(30, 24));
}

QRect Zona(const QWidget& ventana) { return ventana.screen()->availableGeometry(); }

bool Dentro(const QWidget& ventana) { return Zona(ventana).contains(ventana.frameGeometry()); }

std::string Texto(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// The frame's centre against the place's centre; halves round either way.
void CompruebaCentrado(const QRect& marco, const QRect& sobre) {
  EXPECT_LE(std::abs(marco.center().x() - sobre.center().x()), 1)
      << Texto(marco) << " over " << Texto(sobre);
  EXPECT_LE(std::abs(marco.center().y() - sobre.center().y()), 1)
      << Texto(marco) << " over " << Texto(sobre);
}

class Colocacion : public TPruebaVentana {
 protected:
  void SetUp() override {
    carpeta.Escribe({Aviso(1, 5, 2024, 5, false, 0, 0, "Uno")});
    ventana = Abre(carpeta);
    Muestra(*ventana);
    // Settled: the window system has placed it where it stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dentro(*ventana); }, 5000))
        << "main window " << Texto(ventana->frameGeometry()) << " on " << Texto(Zona(*ventana));
  }
  void TearDown() override {
    ventana.reset();
    TPruebaVentana::TearDown();
  }

  TCarpetaDatos carpeta;
  std::unique_ptr<ostrel::TfrmPrgOstrel> ventana;
};

TEST_F(Colocacion, MainWindowKeepsItsDesignedPlaceOrMovesJustInside) {
  const QRect zona = Zona(*ventana), marco = ventana->frameGeometry();
  SCOPED_TRACE(Texto(marco) + " on " + Texto(zona));
  // Left 245 and top 204 as designed, unless that puts the frame's far edge off the screen:
  // then exactly on that edge.
  EXPECT_EQ(marco.left(), std::min(245, zona.right() + 1 - marco.width()));
  EXPECT_EQ(marco.top(), std::min(204, zona.bottom() + 1 - marco.height()));
  EXPECT_TRUE(zona.contains(marco));
}

TEST_F(Colocacion, DialogOpensCentredOverTheMainWindowByItsFrame) {
  ostrel::TfrmAvisos dialogo([] { return Hoy; }, ventana.get());
  dialogo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dentro(dialogo); }, 5000));
  CompruebaCentrado(dialogo.frameGeometry(), ventana->frameGeometry());
  dialogo.close();
}

// Away from the screen's centre, so that centred on the screen would show.
TEST_F(Colocacion, BoxesOpenCentredOverTheirWindowAndTheAboutBoxOnTheScreen) {
  ventana->move(Zona(*ventana).topLeft());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return ventana->frameGeometry().topLeft() == Zona(*ventana).topLeft(); }, 5000));
  auto* borrar = ventana->findChild<QAction*>(QStringLiteral("popBorrar"));
  ASSERT_NE(borrar, nullptr);
  const struct {
    const char* nombre;
    std::function<void()> abre;
    bool sobreLaVentana;
  } cajas[] = {
      {"message", [] { ostrel::Mensaje("Hay 1 aviso en el límite."); }, true},
      {"delete question", [&] { borrar->trigger(); }, true},
      {"about box",
       [&] {
         ostrel::TfrmSobreElPrograma caja(ventana.get());
         caja.exec();
       },
       false},
  };
  for (const auto& caja : cajas) {
    SCOPED_TRACE(caja.nombre);
    QRect marco;
    ConModal(caja.abre, [&](QWidget* abierta) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(abierta));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Dentro(*abierta); }, 5000));
      marco = abierta->frameGeometry();
      PulsaTecla(abierta, Qt::Key_Escape);
    });
    CompruebaCentrado(marco, caja.sobreLaVentana ? ventana->frameGeometry() : Zona(*ventana));
  }
  EXPECT_EQ(ventana->Avisos().NumAvisos(), 1) << "Esc answers No";
}

}  // namespace
}  // namespace prueba

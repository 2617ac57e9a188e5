// Start-up as the user sees it: the due alert with its beep, and nothing when nothing is due.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Arranque : public TPruebaX11 {};

TEST_F(Arranque, TwoDueNoticesGiveOneBeepAndTheAlert) {
  const std::string datos =
      Bytes({Aviso(22, 3, 2027, 5, 0, 0, "Due"), Aviso(1, 6, 2027, 5, 0, 0, "Later"),
             Aviso(25, 3, 2027, 10, 0, 0, "Due too")});
  Arranca(datos);
  Espera(TituloCaja);
  // No sound server: the sound's own thread has the X bell rung instead, about when the box
  // comes.
  EXPECT_TRUE(EsperaQue([&] { return FPantalla->Pitidos() == 1; }, 20s)) << FPantalla->Pitidos();
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(FPantalla->Pitidos(), 1) << "only one beep";
  EXPECT_EQ(Datos(), datos) << "nothing changed, nothing written";
}

}  // namespace
}  // namespace ostrel::x11

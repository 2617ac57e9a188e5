// The notice dialog's calendar under real input: a month without the day picked.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Dialogo : public TPruebaX11 {};

// 31 March, then April in the month list: the calendar moves to 30 April with no box, and that
// is the day Aceptar stores.
TEST_F(Dialogo, AMonthWithoutTheDayPickedShowsItsLastDay) {
  Arranca(std::nullopt);
  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  const TVentana dialogo = Espera(TituloDialogo);
  // March 2027 begins on a Monday: the 31st is the fifth week's Wednesday on the calendar at
  // 104, 32 (186 x 105, seven columns, a row of names and six of days).
  FPantalla->Clic(En(dialogo, QPoint(104 + 2 * 186 / 7 + 13, 32 + 5 * 15 + 7)));
  FPantalla->Tecla(XK_Tab, {XK_Shift_L});          // to the year
  FPantalla->Tecla(XK_Tab, {XK_Shift_L});          // to the month list
  FPantalla->Tecla(XK_Down);                       // April
  FPantalla->Clic(En(dialogo, QPoint(200, 282)));  // the text field
  FPantalla->Escribe("Fin de abril");
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u) << Vio(*FPantalla, "no box over the dialog");
  FPantalla->Clic(En(dialogo, BotonAceptar));
  EsperaQueSeCierre(TituloDialogo);
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u) << Vio(*FPantalla, "no error box");
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Bytes({Aviso(30, 4, 2027, 5, 7, 0, "Fin de abril")}));
}

}  // namespace
}  // namespace ostrel::x11

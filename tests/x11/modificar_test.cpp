// Changing a notice: right click on its row, "Modificar", the dialog on the notice, Aceptar.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Modificar : public TPruebaX11 {};

inline constexpr const char* TituloModificar = "Modificar aviso";

const TAviso A = Aviso(1, 6, 2027, 5, 0, 0, "Primero");
const TAviso B = Aviso(2, 6, 2027, 5, 1, 3, "Segundo");
const TAviso C = Aviso(3, 6, 2027, 5, 0, 0, "Tercero");

TEST_F(Modificar, RightClickModificarChangesTheDateAndTextInPlace) {
  Arranca(Bytes({A, B, C}));
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 2).center()), 3);
  const TVentana menu = EsperaMenu();
  const QRect marco = FPantalla->Cliente(menu);
  // "Modificar", the second of six items and two lines.
  FPantalla->Clic({marco.center().x(), marco.top() + marco.height() * 25 / 100});
  const TVentana dialogo = Espera(TituloModificar);
  FPantalla->Tecla(XK_Down);  // the month list has the focus: June to July
  // July 2027 begins on a Thursday: the 15th is the third week's Thursday on the calendar at
  // 104, 32 (186 x 105, seven columns, a row of names and six of days).
  FPantalla->Clic(En(dialogo, QPoint(104 + 3 * 186 / 7 + 13, 32 + 3 * 15 + 7)));
  FPantalla->Clic(En(dialogo, QPoint(200, 282)));  // the text field
  FPantalla->Tecla(XK_a, {XK_Control_L});          // all of "Segundo"
  FPantalla->Escribe("Cambiado");
  FPantalla->Clic(En(dialogo, BotonAceptar));
  EsperaQueSeCierre(TituloModificar);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Bytes({A, Aviso(15, 7, 2027, 5, 1, 3, "Cambiado"), C}));
}

// A double click on a row opens the dialog on that row's notice.
TEST_F(Modificar, DoubleClickOnARowOpensItsNotice) {
  Arranca(Bytes({A, B, C}));
  EsperaPrincipal();
  const QPoint celda = En(FPrincipal, Celda(3, 1).center());
  FPantalla->Clic(celda);
  FPantalla->Clic(celda);
  const TVentana dialogo = Espera(TituloModificar);
  FPantalla->Clic(En(dialogo, QPoint(200, 282)));  // the text field
  FPantalla->Tecla(XK_End);
  FPantalla->Escribe(" otra vez");
  FPantalla->Clic(En(dialogo, BotonAceptar));
  EsperaQueSeCierre(TituloModificar);
  EsperaPrincipal();
  TerminaConElBoton();
  // Only the text changed: the interval 0, which the field showed as 1, stays as stored.
  const TAviso cambiado = Aviso(1, 6, 2027, 5, 0, 0, "Primero otra vez");
  EXPECT_EQ(Datos(), Bytes({cambiado, B, C}));
}

// F2 on a row, Esc in the dialog: nothing changed, nothing written.
TEST_F(Modificar, F2ThenEscChangesNothing) {
  const std::string datos = Bytes({A, B, C});
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 3).center()));
  FPantalla->Tecla(XK_F2);
  Espera(TituloModificar);
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierre(TituloModificar);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

}  // namespace
}  // namespace ostrel::x11

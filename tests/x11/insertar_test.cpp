// Inserting a notice through the dialog, with the mouse and with the keyboard alone.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Insertar : public TPruebaX11 {};

const TAviso Existente = Aviso(1, 6, 2027, 5, 0, 0, "Ya estaba");

TEST_F(Insertar, WithTheMouse) {
  Arranca(std::nullopt);
  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  const TVentana dialogo = Espera(TituloDialogo);
  EXPECT_EQ(FPantalla->Pitidos(), 0) << "nothing is due: no beep";
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u) << "nothing is due: no alert";
  // March 2027 begins on a Monday: the 25th is in the fourth week's Thursday column of the
  // calendar at 104, 32 (186 x 105, seven columns, a row of names and six of days).
  FPantalla->Clic(En(dialogo, QPoint(104 + 3 * 186 / 7 + 13, 32 + 4 * 15 + 7)));
  FPantalla->Clic(En(dialogo, QPoint(16 + 7, 200 + 12)));  // the repeat box, unchecked
  FPantalla->Clic(En(dialogo, QPoint(200, 282)));          // the text field
  FPantalla->Escribe("Cita con el medico");
  FPantalla->Clic(En(dialogo, BotonAceptar));
  EsperaQueSeCierre(TituloDialogo);
  TerminaConElBoton();

  TAviso nuevo = Aviso(25, 3, 2027, 5, 7, 0, "Cita con el medico");
  nuevo.Repetir = 0;  // the interval and unit are kept as the disabled fields show them
  EXPECT_EQ(Datos(), Bytes({nuevo}));
}

TEST_F(Insertar, WithTheKeyboardAlone) {
  Arranca(Bytes({Existente}));
  EsperaPrincipal();
  FPantalla->Tecla(XK_space);  // "Insertar Aviso..." has the focus
  Espera(TituloDialogo);
  // Tab order: month, year, calendar, advance, repeat box, interval, unit, text, Aceptar.
  FPantalla->Tecla(XK_Tab);
  FPantalla->Escribe("2028");
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Right);  // 21 March
  FPantalla->Tecla(XK_Tab);
  FPantalla->Escribe("3");
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Tab);
  FPantalla->Escribe("2");
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Down);  // "Semanas"
  FPantalla->Tecla(XK_Tab);
  FPantalla->Escribe("Por teclado");
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Return);  // on "Aceptar"
  EsperaQueSeCierre(TituloDialogo);
  EsperaPrincipal();
  FPantalla->Tecla(XK_Tab);  // from "Insertar Aviso..." to "Terminar"
  FPantalla->Tecla(XK_space);
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Bytes({Existente, Aviso(21, 3, 2028, 3, 2, 1, "Por teclado")}));
}

TEST_F(Insertar, EscClosesTheDialogChangingNothing) {
  const std::string datos = Bytes({Existente});
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Tecla(XK_space);
  Espera(TituloDialogo);
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierre(TituloDialogo);
  EsperaPrincipal();
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_space);
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), datos);
}

// Windows users press a focused button with Enter.
TEST_F(Insertar, EnterPressesTheButtonWithTheFocus) {
  const std::string datos = Bytes({Existente});
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Tecla(XK_Return);  // "Insertar Aviso..."
  Espera(TituloDialogo);
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierre(TituloDialogo);
  EsperaPrincipal();
  FPantalla->Tecla(XK_Tab);
  FPantalla->Tecla(XK_Return);  // "Terminar"
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), datos);
}

}  // namespace
}  // namespace ostrel::x11

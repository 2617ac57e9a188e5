// Small and scaled screens: the windows lie wholly on the screen, and "Terminar" can be
// pressed there.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Pantallas : public TPruebaX11 {
 protected:
  // Walks through one screen size: the main window and then the insert dialog must lie inside the
  // root window with their outer frames. These are EXPECTs, so a window that sticks out is
  // reported and the remaining steps still run.
  void Comprueba(TPantallaDePrueba pantalla) {
    const std::string datos = Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Uno")});
    Arranca(datos, pantalla);
    EsperaPrincipal();
    const QRect raiz = FPantalla->Raiz();
    const QRect marco = FPantalla->Marco(FPrincipal);
    EXPECT_TRUE(raiz.contains(marco))
        << "main window at " << marco.x() << "," << marco.y() << " " << marco.width() << "x"
        << marco.height() << " on a screen of " << raiz.width() << "x" << raiz.height();
    const QRect terminar = En(FPrincipal, QRect(645, 5, 90, 25));
    EXPECT_TRUE(raiz.contains(terminar))
        << "\"Terminar\" at " << terminar.x() << "," << terminar.y();
    FPantalla->Clic(En(FPrincipal, BotonInsertar));
    const TVentana dialogo = Espera(TituloDialogo);
    const QRect suyo = FPantalla->Marco(dialogo);
    EXPECT_TRUE(raiz.contains(suyo)) << "dialog at " << suyo.x() << "," << suyo.y() << " "
                                     << suyo.width() << "x" << suyo.height();
    FPantalla->Tecla(XK_Escape);
    EsperaQueSeCierre(TituloDialogo);
    EsperaPrincipal();
    // A click on a point off the screen could not reach the button, so the program is ended this
    // way only when the button is wholly visible. Escape left the dialog, so the data file must
    // still hold the starting bytes.
    if (raiz.contains(terminar)) {
      TerminaConElBoton();
      EXPECT_EQ(Datos(), datos);
    }
  }
};

TEST_F(Pantallas, ScaledTo125On1366x768) { Comprueba({1366, 768, 1.25}); }

TEST_F(Pantallas, On800x600) { Comprueba({800, 600, 1.0}); }

}  // namespace
}  // namespace ostrel::x11

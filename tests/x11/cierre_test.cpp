// The close box with unsaved changes asks whether to save: Sí, No and Cancelar.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Cierre : public TPruebaX11 {
 protected:
  // Deletes the second of three notices, then uses the close box; the question is up.
  void BorraYCierra() {
    Arranca(Bytes({A, B, C}));
    EsperaPrincipal();
    FPantalla->Clic(En(FPrincipal, Celda(3, 2).center()), 3);
    EsperaMenu();
    FPantalla->Tecla(XK_b);
    Espera(TituloPregunta);
    FPantalla->Tecla(XK_Return);
    EsperaQueSeCierre(TituloPregunta);
    EsperaPrincipal();
    CierraConLaCajaDeCierre(FPrincipal);
    Espera(TituloCaja);
  }

  const TAviso A = Aviso(1, 6, 2027, 5, 0, 0, "Primero");
  const TAviso B = Aviso(2, 6, 2027, 5, 0, 0, "Segundo");
  const TAviso C = Aviso(3, 6, 2027, 5, 0, 0, "Tercero");
};

TEST_F(Cierre, YesSavesAndEnds) {
  BorraYCierra();
  FPantalla->Tecla(XK_Return);  // "Sí" is the default
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Bytes({A, C}));
}

TEST_F(Cierre, NoEndsWithoutSaving) {
  BorraYCierra();
  FPantalla->Tecla(XK_n, {XK_Alt_L});  // "&No"
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Bytes({A, B, C}));
}

TEST_F(Cierre, CancelarStaysInTheWindow) {
  BorraYCierra();
  FPantalla->Tecla(XK_Escape);  // "Cancelar"
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  EXPECT_TRUE(FPrograma->Vivo());
  EXPECT_EQ(Datos(), Bytes({A, B, C})) << "nothing saved yet";
  TerminaConElBoton();  // which saves the change
  EXPECT_EQ(Datos(), Bytes({A, C}));
}

}  // namespace
}  // namespace ostrel::x11

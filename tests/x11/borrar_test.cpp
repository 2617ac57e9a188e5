// Deleting a notice: right click on a data cell, the menu, the question; the menu key; Delete.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class Borrar : public TPruebaX11 {};

const TAviso A = Aviso(1, 6, 2027, 5, 0, 0, "Primero");
const TAviso B = Aviso(2, 6, 2027, 5, 1, 3, "Segundo");
const TAviso C = Aviso(3, 6, 2027, 5, 0, 0, "Tercero");

TEST_F(Borrar, RightClickBorrarYesDeletesTheRow) {
  Arranca(Bytes({A, B, C}));
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 2).center()), 3);
  const TVentana menu = EsperaMenu();
  const QRect marco = FPantalla->Cliente(menu);
  // "Borrar", the third of six items and two lines.
  FPantalla->Clic({marco.center().x(), marco.top() + marco.height() * 41 / 100});
  Espera(TituloPregunta);
  FPantalla->Tecla(XK_Return);  // "Sí" is the default
  EsperaQueSeCierre(TituloPregunta);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Bytes({A, C}));
}

TEST_F(Borrar, RightClickBorrarNoKeepsTheRow) {
  const std::string datos = Bytes({A, B, C});
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 2).center()), 3);
  EsperaMenu();
  FPantalla->Tecla(XK_b);  // the item's access key
  Espera(TituloPregunta);
  FPantalla->Tecla(XK_n, {XK_Alt_L});  // "&No"
  EsperaQueSeCierre(TituloPregunta);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos) << "nothing deleted, nothing written";
}

TEST_F(Borrar, MenuKeyOpensTheMenuOnTheCurrentCell) {
  Arranca(Bytes({A, B, C}));
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 3).center()));  // row 3 becomes the current one
  FPantalla->Tecla(XK_Menu);
  EsperaMenu();
  FPantalla->Tecla(XK_b);
  Espera(TituloPregunta);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloPregunta);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Bytes({A, B}));
}

TEST_F(Borrar, DeleteOnARowAsksAsBorrarDoes) {
  Arranca(Bytes({A, B, C}));
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()));
  FPantalla->Tecla(XK_Delete);
  Espera(TituloPregunta);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloPregunta);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Bytes({B, C}));
}

// Enter on a row is harmless: no question, nothing deleted.
TEST_F(Borrar, EnterOnARowDeletesNothing) {
  const std::string datos = Bytes({A, B, C});
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()));
  FPantalla->Tecla(XK_Return);
  // Then a command whose window shows that Enter has been dealt with.
  FPantalla->Tecla(XK_Menu);
  EsperaMenu();
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierreElMenu();
  EXPECT_EQ(FPantalla->Busca(TituloPregunta), 0u);
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

}  // namespace
}  // namespace ostrel::x11

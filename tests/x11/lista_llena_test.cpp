// With 150 notices the insert command refuses: a message box and no dialog.

#include <X11/keysym.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

class ListaLlena : public TPruebaX11 {};

TEST_F(ListaLlena, InsertWithAHundredAndFiftyNoticesIsRefused) {
  std::vector<TAviso> avisos;
  // Days stay within 1 to 28, so each date exists whatever its month: i = 0 gives 1 January, i =
  // 28 gives 1 February, and i = 149 (149 % 28 = 9, 149 / 28 = 5) gives 10 June 2028.
  for (int i = 0; i < MaxAvisos; ++i)
    avisos.push_back(Aviso(1 + i % 28, 1 + i / 28, 2028, 0, 0, 0, "Aviso " + std::to_string(i)));
  const std::string datos = Bytes(avisos);
  Arranca(datos);
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  Espera(TituloCaja);
  EXPECT_EQ(FPantalla->Busca(TituloDialogo), 0u) << "no dialog opens";
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  EXPECT_EQ(FPantalla->Busca(TituloDialogo), 0u) << "no dialog opens";
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

}  // namespace
}  // namespace ostrel::x11

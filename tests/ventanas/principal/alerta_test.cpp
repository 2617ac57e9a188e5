// The due alert: a beep, then one box, when the window is first shown with due rows.

#include <gtest/gtest.h>

#include <QTest>

#include "apoyo_ventana.h"
#include "espera.h"
#include "modal.h"
#include "ventanas/comun/pitido.h"

namespace prueba {
namespace {

class Alerta : public TPruebaVentana {};

TEST_F(Alerta, BeepThenOneBoxOnTheFirstShowOnly) {
  // One due notice and several, since the text has a singular and a plural form.
  struct {
    int enLimite;
    const char* texto;
  } const casos[] = {{1, "Hay 1 aviso en el límite."}, {3, "Hay 3 avisos en el límite."}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    TCarpetaDatos carpeta;
    // Neither an expired notice nor one still far off may add to the number in the box.
    std::vector<ostrel::TAviso> avisos = {Aviso(10, 3, 2024, 5, false, 0, 0, "Pasado"),
                                          Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos")};
    // Dates from 21 March on with 5 days' notice: for the 21st the notice period starts on the
    // 16th, so the fixed today, the 20th, is inside it.
    for (int i = 0; i < caso.enLimite; ++i)
      avisos.push_back(Aviso(21 + i, 3, 2024, 5, false, 0, 0, "Cerca"));
    carpeta.Escribe(avisos);
    auto ventana = Abre(carpeta);
    // The count runs on from case to case, so the checks compare with its value before the show.
    const std::size_t pitidos = ostrel::PitidosDados();
    std::size_t pitidosConLaCaja = 0;
    ventana->show();
    EsperaModalSobre(nullptr, [&](QWidget* caja) {
      // Read while the box is still open; a count taken after it closed could not tell which came
      // first.
      pitidosConLaCaja = ostrel::PitidosDados();
      EXPECT_EQ(TextoDeCaja(caja), caso.texto);
      EXPECT_EQ(caja->windowTitle(), "Ostrel");
      PulsaTecla(caja, Qt::Key_Return);
    });
    EXPECT_EQ(pitidosConLaCaja, pitidos + 1) << "the beep comes before the box";

    // Later paints, a hidden and shown again window included, never raise it again.
    const TCuentaPinturas pinturas(*ventana);
    const int cajas = ModalesDurante([&] {
      ventana->repaint();  // paints at once
      VaciaCola();
      ventana->hide();
      ventana->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
      // Counted after the window is exposed again, so that the wait below is for a paint that
      // update() caused.
      const int antes = pinturas.Veces();
      ventana->update();
      EXPECT_TRUE(pinturas.EsperaMasDe(antes));
      VaciaCola();
    });
    EXPECT_GE(pinturas.Veces(), 2) << "the later paints did happen";
    EXPECT_EQ(cajas, 0);
    EXPECT_EQ(ostrel::PitidosDados(), pitidos + 1);
  }
}

TEST_F(Alerta, NoneWithoutDueRows) {
  TCarpetaDatos carpeta;
  // The third notice is two days away with zero days' notice, so it is not due on the 20th.
  carpeta.Escribe({Aviso(10, 3, 2024, 5, false, 0, 0, "Pasado"),
                   Aviso(20, 6, 2024, 5, false, 0, 0, "Lejos"),
                   Aviso(22, 3, 2024, 0, false, 0, 0, "Sin antelacion")});
  auto ventana = Abre(carpeta);
  const std::size_t pitidos = ostrel::PitidosDados();
  Muestra(*ventana);  // fails on any box
  EXPECT_EQ(ostrel::PitidosDados(), pitidos);
}

}  // namespace
}  // namespace prueba

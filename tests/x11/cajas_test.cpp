// The boxes as the user meets them on the desktop: the due alert belongs to the main window
// (WM_TRANSIENT_FOR, as the X server holds it), opens centred on it, is drawn in the windows'
// face, and under a window manager stays above the window when the user clicks the window's
// title; answered, it leaves the window working.

#include <X11/keysym.h>

#include <cmath>
#include <sstream>

#include "prueba_x11.h"
#include "texto_disenado.h"

namespace ostrel::x11 {
namespace {

constexpr const char* TextoAlerta = "Hay 1 aviso en el límite.";
constexpr TPlazo Plazo = 20s;

// The first line of ink from the top of `zona`: it ends at a gap of a few empty rows.
QRect PrimeraLinea(const QImage& imagen, QRect zona, int hueco) {
  zona &= imagen.rect();
  int arriba = -1, vacias = 0, abajo = -1;
  for (int y = zona.top(); y <= zona.bottom(); ++y) {
    bool tinta = false;
    for (int x = zona.left(); x <= zona.right() && !tinta; ++x) tinta = EsTinta(imagen.pixel(x, y));
    if (tinta) {
      if (arriba < 0) arriba = y;
      abajo = y, vacias = 0;
    } else if (arriba >= 0 && ++vacias >= hueco) {
      break;
    }
  }
  if (arriba < 0) return {};
  return {zona.left(), arriba, zona.width(), abajo - arriba + 1};
}

class Cajas : public TPruebaX11 {
 protected:
  void Comprueba(TPantallaDePrueba pantalla, const char* captura) {
    const double escala = pantalla.XftDpi ? pantalla.XftDpi / 96.0 : 1.0;
    pantalla.Ancho = static_cast<int>(std::lround(1024 * escala));
    pantalla.Alto = static_cast<int>(std::lround(768 * escala));
    Arranca(Bytes({Aviso(22, 3, 2027, 5, 0, 0, "Due")}), pantalla);
    const TVentana caja = EsperaSinFoco(TituloCaja);
    EXPECT_EQ(FPantalla->TransitoriaDe(caja), FPrincipal)
        << Vio(*FPantalla, "the box is transient for the main window");

    // Centred on the main window's frame, within two pixels (a frame's odd pixel, halves).
    const auto desvio = [&] {
      return FPantalla->Marco(caja).center() - FPantalla->Marco(FPrincipal).center();
    };
    EXPECT_TRUE(EsperaQue(
        [&] { return std::abs(desvio().x()) <= 2 && std::abs(desvio().y()) <= 2; }, Plazo))
        << "off by " << desvio().x() << "," << desvio().y() << " "
        << Vio(*FPantalla, "the box centred on the main window");

    // The alert's line, in the windows' face: as high and as wide as the designed face's at
    // this scale (the desktop's own face is a good fifth wider and taller).
    // Measured once the box is drawn.
    const TTinta disenada = TintaDisenada(QString::fromUtf8(TextoAlerta));
    const auto razon = [&](int dibujado, int designado) { return dibujado / (designado * escala); };
    const auto bien = [](double r) { return r > 0.93 && r < 1.08; };
    TTinta vista;
    QImage imagen;
    EsperaQue(
        [&] {
          imagen = FPantalla->Captura();
          const QRect linea = PrimeraLinea(imagen, FPantalla->Cliente(caja),
                                           static_cast<int>(std::lround(4 * escala)));
          vista = MideTinta(imagen, linea);
          return bien(razon(vista.Alto, disenada.Alto)) && bien(razon(vista.Ancho, disenada.Ancho));
        },
        5s);
    imagen.save(QString::fromStdString((FSalida / captura).string()));  // kept to be looked at
    for (const auto& [medida, dibujado, designado] :
         {std::tuple{"high", vista.Alto, disenada.Alto},
          std::tuple{"wide", vista.Ancho, disenada.Ancho}})
      EXPECT_TRUE(bien(razon(dibujado, designado)))
          << "the text is " << dibujado << " pixels " << medida << ", the designed face's "
          << designado << " at " << escala << ": " << razon(dibujado, designado);

    if (FServidor->ConGestor()) {
      // The user goes to another window, then clicks the main window's title: the window
      // manager raises the main window with the box it owns still above it.
      const QRect raiz = FPantalla->Raiz();
      const TVentana otra = FPantalla->AbreOtraVentana(
          "Otra", QRect(raiz.right() - 120, raiz.bottom() - 120, 100, 100), false);
      ASSERT_TRUE(EsperaQue([&] { return FPantalla->Encima(otra); }, Plazo))
          << Vio(*FPantalla, "the other window on top");
      const QRect marco = FPantalla->Marco(FPrincipal), cliente = FPantalla->Cliente(FPrincipal);
      FPantalla->Clic({marco.left() + marco.width() / 3, (marco.top() + cliente.top()) / 2});
      ASSERT_TRUE(EsperaQue([&] { return !FPantalla->Encima(otra); }, Plazo))
          << Vio(*FPantalla, "the click on the title raised the main window");
      EXPECT_TRUE(FPantalla->Encima(caja)) << Vio(*FPantalla, "the box above the main window");
      FPantalla->Captura().save(QString::fromStdString((FSalida / "tras-clic.png").string()));
      // Answered where the user sees it, with a click on it and Enter.
      FPantalla->Clic(FPantalla->Cliente(caja).topLeft() + QPoint(4, 4));
    }
    Espera(TituloCaja);
    FPantalla->Tecla(XK_Return);
    EsperaQueSeCierre(TituloCaja);
    EsperaPrincipal();
    TerminaConElBoton();
  }
};

TEST_F(Cajas, TheDueAlertBelongsToTheMainWindowAt100) { Comprueba({}, "alerta-96.png"); }
TEST_F(Cajas, TheDueAlertBelongsToTheMainWindowAt200ByXftDpi) {
  Comprueba({.XftDpi = 192}, "alerta-192.png");
}

}  // namespace
}  // namespace ostrel::x11

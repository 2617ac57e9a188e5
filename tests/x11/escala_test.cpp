// The windows at the desktop's scale, as a user sees them on the screen: the captions' ink is
// as much larger as the windows are (height and width within 0.8 to 1.25 times the scale of
// the designed face's at 100 %), the letters as close as at 100 %, and the buttons where their
// scaled places are (the case presses them).

#include <X11/keysym.h>

#include <cmath>
#include <sstream>

#include "prueba_x11.h"
#include "texto_disenado.h"

namespace ostrel::x11 {
namespace {

struct TRotulo {
  const char* Control;
  QRect Zona;  // where the control draws its caption, in designed client coordinates
  const char* Texto;
};

std::vector<std::string> Fallos(const QImage& ventana, const std::vector<TRotulo>& rotulos,
                                double escala) {
  std::vector<std::string> fallos;
  for (const TRotulo& rotulo : rotulos) {
    const QRect zona(QPoint(static_cast<int>(std::lround(rotulo.Zona.x() * escala)),
                            static_cast<int>(std::lround(rotulo.Zona.y() * escala))),
                     QSize(static_cast<int>(std::lround(rotulo.Zona.width() * escala)),
                           static_cast<int>(std::lround(rotulo.Zona.height() * escala))));
    const TTinta vista = MideTinta(ventana, zona);
    const TTinta disenada = TintaDisenada(QString::fromUtf8(rotulo.Texto));
    std::ostringstream fallo;
    for (const auto& [medida, dibujado, designado] :
         {std::tuple{"high", vista.Alto, disenada.Alto},
          std::tuple{"wide", vista.Ancho, disenada.Ancho}}) {
      const double razon = dibujado / (designado * escala);
      if (razon < 0.8 || razon > 1.25)
        fallo << "ink " << dibujado << " px " << medida << ", " << designado
              << " px at 100 %: " << razon << " x the scale; ";
    }
    if (vista.Huecos > disenada.Huecos + 0.12)
      fallo << std::lround(vista.Huecos * 100) << " % of the columns across it empty, "
            << std::lround(disenada.Huecos * 100) << " % at 100 %: letter-spaced";
    if (!fallo.str().empty())
      fallos.push_back(std::string(rotulo.Control) + " \"" + rotulo.Texto + "\": " + fallo.str());
  }
  return fallos;
}

QRect Dentro(QRect zona, int margen) { return zona.adjusted(margen, margen, -margen, -margen); }

class Escala : public TPruebaX11 {
 protected:
  // Waits for the window to show every caption at the scale; tells each one that never did.
  void EsperaRotulos(TVentana ventana, const std::vector<TRotulo>& rotulos, const char* captura) {
    QImage imagen;
    std::vector<std::string> fallos;
    EsperaQue(
        [&] {
          imagen = FPantalla->Captura().copy(FPantalla->Cliente(ventana));
          fallos = Fallos(imagen, rotulos, FEscala);
          return fallos.empty();
        },
        5s);
    for (const std::string& fallo : fallos) ADD_FAILURE() << "at " << FEscala << ": " << fallo;
    imagen.save((FSalida / captura).c_str());  // kept to be looked at
  }

  void Comprueba(TPantallaDePrueba pantalla) {
    const double escala = pantalla.Escala * (pantalla.XftDpi ? pantalla.XftDpi / 96.0 : 1.0);
    pantalla.Ancho = static_cast<int>(std::lround(1024 * escala));
    pantalla.Alto = static_cast<int>(std::lround(768 * escala));
    const std::string datos = Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Uno")});
    Arranca(datos, pantalla);
    EsperaPrincipal();
    EsperaRotulos(FPrincipal,
                  {{"btnInsertar", Dentro({5, 5, 100, 25}, 3), "Insertar Aviso..."},
                   {"lblTotalAvisos", {8, 440, 225, 17}, "TOTAL: 1 avisos."},
                   {"header, column 3", Dentro(Celda(3, 0), 1), "Texto del aviso"}},
                  "principal.png");
    FPantalla->Clic(En(FPrincipal, BotonInsertar));
    const TVentana dialogo = Espera(TituloDialogo);
    EsperaRotulos(dialogo,
                  {{"lblFecha", {16, 12, 81, 17}, "Fecha del aviso:"},
                   {"chkRepetir", {16 + 15, 200, 129 - 15, 25}, "Repetir el aviso cada:"},
                   {"btnCancelar", Dentro({320, 136, 100, 25}, 3), "Cancelar"}},
                  "dialogo.png");
    FPantalla->Clic(En(dialogo, BotonCancelar));
    EsperaQueSeCierre(TituloDialogo);
    EsperaPrincipal();
    TerminaConElBoton();
    EXPECT_EQ(Datos(), datos);
  }
};

// As X11 desktops set their scale (Xft.dpi), and as Qt's own setting does.
TEST_F(Escala, At100) { Comprueba({}); }
TEST_F(Escala, At125ByXftDpi) { Comprueba({.XftDpi = 120}); }
TEST_F(Escala, At150ByXftDpi) { Comprueba({.XftDpi = 144}); }
TEST_F(Escala, At150ByQtScaleFactor) { Comprueba({.Escala = 1.5}); }
TEST_F(Escala, At175ByXftDpi) { Comprueba({.XftDpi = 168}); }
TEST_F(Escala, At200ByXftDpi) { Comprueba({.XftDpi = 192}); }
TEST_F(Escala, At200ByQtScaleFactor) { Comprueba({.Escala = 2}); }
TEST_F(Escala, At250ByXftDpi) { Comprueba({.XftDpi = 240}); }
TEST_F(Escala, At300ByXftDpi) { Comprueba({.XftDpi = 288}); }

}  // namespace
}  // namespace ostrel::x11

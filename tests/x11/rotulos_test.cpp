// Every caption is drawn whole inside its control: the width of its ink on the screen is the
// width that the designed font ("MS Sans Serif" at 11 pixels) gives the text, and that width
// fits the control. A caption cut by its control, or drawn in a wider face, fails.

#include <X11/keysym.h>

#include <sstream>

#include "prueba_x11.h"
#include "texto_disenado.h"

namespace ostrel::x11 {
namespace {

class Rotulos : public TPruebaX11 {};

bool EsTinta(QRgb pixel) { return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100; }

// First and last columns of `zona` holding ink; an empty pair when there is none.
std::pair<int, int> Tinta(const QImage& imagen, QRect zona) {
  int primera = -1, ultima = -1;
  for (int x = zona.left(); x <= zona.right(); ++x)
    for (int y = zona.top(); y <= zona.bottom(); ++y)
      if (EsTinta(imagen.pixel(x, y))) {
        if (primera < 0) primera = x;
        ultima = x;
        break;
      }
  return {primera, ultima};
}

int AnchoDeTinta(const QImage& imagen, QRect zona) {
  const auto [primera, ultima] = Tinta(imagen, zona);
  return primera < 0 ? 0 : ultima - primera + 1;
}

// The width of the text's ink in the designed font, drawn as the program draws it.
int AnchoDisenado(const QString& texto) {
  const QImage lienzo = TextoDisenado(texto, QSize(800, 40), 28);
  return AnchoDeTinta(lienzo, lienzo.rect());
}

struct TRotulo {
  const char* Control;
  QRect Zona;  // where the control may draw its caption, in designed client coordinates
  const char* Texto;
};

std::vector<std::string> Comprueba(const QImage& ventana, const std::vector<TRotulo>& rotulos) {
  std::vector<std::string> fallos;
  for (const TRotulo& rotulo : rotulos) {
    const QString texto = QString::fromUtf8(rotulo.Texto);
    const int disenado = AnchoDisenado(texto);
    const int dibujado = AnchoDeTinta(ventana, rotulo.Zona);
    std::ostringstream fallo;
    if (disenado > rotulo.Zona.width())
      fallo << "does not fit even in the designed font (" << disenado << " px)";
    else if (std::abs(dibujado - disenado) > 1)
      fallo << "drawn " << dibujado << " px wide, " << disenado << " px in the designed font";
    if (!fallo.str().empty())
      fallos.push_back(std::string(rotulo.Control) + " \"" + rotulo.Texto + "\" in " +
                       std::to_string(rotulo.Zona.width()) + " px: " + fallo.str());
  }
  return fallos;
}

// Waits for the window to show every caption whole; tells each one that never did.
void EsperaRotulos(TPantallaX& pantalla, QRect cliente, const std::vector<TRotulo>& rotulos,
                   const std::filesystem::path& captura) {
  QImage ventana;
  std::vector<std::string> fallos;
  EsperaQue(
      [&] {
        ventana = pantalla.Captura().copy(cliente);
        fallos = Comprueba(ventana, rotulos);
        return fallos.empty();
      },
      5s);
  for (const std::string& fallo : fallos) ADD_FAILURE() << fallo;
  if (!fallos.empty()) ventana.save(captura.c_str());
}

QRect Dentro(QRect zona, int margen) { return zona.adjusted(margen, margen, -margen, -margen); }

TEST_F(Rotulos, CaptionsFitTheirControls) {
  Arranca(Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Uno")}));
  EsperaPrincipal();
  const std::vector<TRotulo> principal = {
      {"btnInsertar", Dentro({5, 5, 100, 25}, 3), "Insertar Aviso..."},
      {"btnTerminar", Dentro({645, 5, 90, 25}, 3), "Terminar"},
      {"lblTotalAvisos", {8, 440, 225, 17}, "TOTAL: 1 avisos."},
      {"header, column 0", Dentro(Celda(0, 0), 1), "Fecha"},
      {"header, column 1", Dentro(Celda(1, 0), 1), "Antelación"},
      {"header, column 2", Dentro(Celda(2, 0), 1), "Repetir cada..."},
      {"header, column 3", Dentro(Celda(3, 0), 1), "Texto del aviso"},
  };
  EsperaRotulos(*FPantalla, FPantalla->Cliente(FPrincipal), principal, FSalida / "principal.png");

  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  const TVentana dialogo = Espera(TituloDialogo);
  const std::vector<TRotulo> delDialogo = {
      {"lblFecha", {16, 12, 81, 17}, "Fecha del aviso:"},
      {"lblAntelacion", {16, 163, 57, 17}, "Antelación:"},
      {"lblDias", {115, 163, 33, 17}, "días."},
      {"lblAviso", {16, 250, 89, 17}, "Texto del aviso:"},
      // The check box's text comes after its box.
      {"chkRepetir", {16 + 15, 200, 129 - 15, 25}, "Repetir el aviso cada:"},
      {"btnAceptar", Dentro({320, 88, 100, 25}, 3), "Aceptar"},
      {"btnCancelar", Dentro({320, 136, 100, 25}, 3), "Cancelar"},
      {"listaRepeticion, entry 1", {191, 185 + 13, 65, 13}, "Semanas"},
      {"listaRepeticion, entry 2", {191, 185 + 26, 65, 13}, "Meses"},
      {"listaRepeticion, entry 3", {191, 185 + 39, 65, 13}, "Años"},
  };
  EsperaRotulos(*FPantalla, FPantalla->Cliente(dialogo), delDialogo, FSalida / "dialogo.png");
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierre(TituloDialogo);
  EsperaPrincipal();
  TerminaConElBoton();
}

}  // namespace
}  // namespace ostrel::x11

// The grid's colours as the screen shows them: header, ordinary, due and expired rows.

#include <X11/keysym.h>

#include <sstream>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

// Sums the differences of the three channels, so slightly blended pixels still count. #f01000
// against #ff0000 gives 15 + 16 = 31 and matches; #c0c0c0 against #ffffff gives 3 * 63 = 189 and
// does not.
bool Parecido(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b)) <
         48;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops.
int PixelesDe(const QImage& imagen, QRect zona, QRgb color) {
  int cuantos = 0;
  for (int y = zona.top(); y <= zona.bottom(); ++y)
    for (int x = zona.left(); x <= zona.right(); ++x)
      if (Parecido(imagen.pixel(x, y), color)) ++cuantos;
  return cuantos;
}

struct TColoresFila {
  const char* Nombre;
  int Numero;
  QRgb Fondo;
  QRgb Texto;
};

// A manipulator among the parts stays in force for those after it: the column number goes before
// std::hex to be written in decimal.
template <class... T>
std::string Texto(const T&... partes) {
  std::ostringstream texto;
  (texto << ... << partes);
  return texto.str();
}

// Returns the mismatches instead of failing the case, so that it can be polled while the window is
// still repainting. Empty means that everything holds.
template <std::size_t N>
std::vector<std::string> Comprueba(const QImage& pantalla, const TColoresFila (&filas)[N],
                                   bool negrita) {
  std::vector<std::string> fallos;
  for (const TColoresFila& fila : filas)
    for (int col = 0; col < 4; ++col) {
      if (fila.Numero == 1 && col == 0) continue;  // the current cell, below
      const QRect celda = Celda(col, fila.Numero);
      // One pixel in from the corner, to read the background and not the text.
      const QRgb fondo = pantalla.pixel(celda.left() + 1, celda.top() + 1);
      if (!Parecido(fondo, fila.Fondo))
        fallos.push_back(Texto(fila.Nombre, " row, column ", col, ": background #", std::hex,
                               fondo & 0xffffff, ", not #", fila.Fondo & 0xffffff));
      if (PixelesDe(pantalla, celda, fila.Texto) < 10)
        fallos.push_back(Texto(fila.Nombre, " row, column ", col, ": no text in #", std::hex,
                               fila.Texto & 0xffffff));
    }
  // Row 1's first cell is the current one, in the highlight colour.
  const QRect actual = Celda(0, 1);
  // Half of the cell's area is enough, since its text covers some of the highlight.
  if (PixelesDe(pantalla, actual, qRgb(0x30, 0x8c, 0xc6)) < actual.width() * actual.height() / 2)
    fallos.push_back("the current cell is not in the highlight colour");
  if (!negrita) return fallos;
  // The due row is bold: the same "5 días" takes more ink than in an ordinary row.
  const int rojos = PixelesDe(pantalla, Celda(1, 2), qRgb(0xff, 0, 0));
  const int negros = PixelesDe(pantalla, Celda(1, 4), qRgb(0, 0, 0));
  if (rojos <= negros)
    fallos.push_back(Texto("the due row is not bold: ", rojos, " red pixels against ", negros,
                           " black ones in an ordinary row"));
  return fallos;
}

class Pintura : public TPruebaX11 {
 protected:
  void MiraLaRejilla(bool negrita);
};

void Pintura::MiraLaRejilla(bool negrita) {
  // The order here gives the row numbers in the table below: 22 March is row 2, the due one, and 1
  // March is row 3, the expired one.
  const std::string datos =
      Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Ordinario"), Aviso(22, 3, 2027, 5, 0, 0, "En el limite"),
             Aviso(1, 3, 2027, 5, 0, 0, "Caducado"), Aviso(1, 7, 2027, 5, 0, 0, "Otro")});
  Arranca(datos);
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();

  const QRect cliente = FPantalla->Cliente(FPrincipal);
  const TColoresFila filas[] = {
      {"header", 0, qRgb(0xc0, 0xc0, 0xc0), qRgb(0, 0, 0)},
      {"ordinary", 1, qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0)},
      {"due", 2, qRgb(0xff, 0xff, 0xff), qRgb(0xff, 0, 0)},
      {"expired", 3, qRgb(0x80, 0x80, 0x80), qRgb(0xff, 0xff, 0xff)},
      {"ordinary", 4, qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0)},
  };
  // The alert's box has just gone: wait until the window shows all of this, then tell what
  // does not hold.
  QImage pantalla;
  std::vector<std::string> fallos;
  // The result is not needed: at the deadline the list still holds the mismatches of the last
  // capture, and those are reported below.
  EsperaQue(
      [&] {
        // Cropped to the client area, because the cells are looked up in the window's own
        // coordinates.
        pantalla = FPantalla->Captura().copy(cliente);
        fallos = Comprueba(pantalla, filas, negrita);
        return fallos.empty();
      },
      20s);
  for (const std::string& fallo : fallos) ADD_FAILURE() << fallo;
  if (HasFailure()) pantalla.save((FSalida / "ventana.png").c_str());

  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

// Colours alone; the next case repeats them and adds the comparison of ink.
TEST_F(Pintura, HeaderDuePastAndOrdinaryRows) { MiraLaRejilla(false); }

TEST_F(Pintura, TheDueRowIsBold) { MiraLaRejilla(true); }

}  // namespace
}  // namespace ostrel::x11

// A data file the program may read but not write (0444: root too is refused by its mode): the
// real program shows its notices read-only, says so in a box and in its caption, and writes
// nothing.

#include <X11/keysym.h>
#include <sys/stat.h>

#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

constexpr const char* TituloSoloConsulta = "Programa: \"Ostrel\" (solo consulta)";

class SoloLectura : public TPruebaX11 {};

bool EsTinta(QRgb pixel) { return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100; }

// Whether the designed cell of the grid holds any dark ink (a notice's text).
bool TieneTexto(const QImage& ventana, QRect celda) {
  for (int x = celda.left() + 1; x < celda.right(); ++x)
    for (int y = celda.top() + 1; y < celda.bottom(); ++y)
      if (EsTinta(ventana.pixel(x, y))) return true;
  return false;
}

TEST_F(SoloLectura, AFileThatCannotBeWrittenShowsItsNoticesReadOnly) {
  const std::string datos =
      Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Uno"), Aviso(2, 7, 2027, 5, 0, 0, "Dos")});
  ArrancaServidorX();
  FPrograma = std::make_unique<TProgramaOstrel>(FTemporal, FSalida / "ostrel.log");
  FPrograma->EscribeDatos(datos);
  ASSERT_EQ(::chmod((FTemporal / "programa" / "Ostrel.DAT").c_str(), 0444), 0);
  FPrograma->Arranca(FServidor->Nombre());
  // The box that names the file and why comes first, before the window shows; the caption
  // says it for as long as the window is open.
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  FPrincipal = EsperaSinFoco(TituloSoloConsulta);
  EXPECT_EQ(FPantalla->Busca(TituloPrincipal), 0u) << Vio(*FPantalla, "a caption without the mark");

  // Both rows hold their notices; the row after them is empty.
  QImage ventana;
  EXPECT_TRUE(EsperaQue(
      [&] {
        ventana = FPantalla->Captura().copy(FPantalla->Cliente(FPrincipal));
        return TieneTexto(ventana, Celda(3, 1)) && TieneTexto(ventana, Celda(3, 2));
      },
      20s))
      << Vio(*FPantalla, "the notices' rows");
  EXPECT_FALSE(TieneTexto(ventana, Celda(3, 3)));

  // An insert is refused before its dialog opens.
  if (!FServidor->ConGestor()) FPantalla->Clic(En(FPrincipal, QPoint(400, 450)));
  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  Espera(TituloCaja);
  EXPECT_EQ(FPantalla->Busca(TituloDialogo), 0u);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos) << "the data file was written";
}

}  // namespace
}  // namespace ostrel::x11

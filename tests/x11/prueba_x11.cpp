/*
 * Runs one case from start to end: SetUp makes its folders, Arranca brings up the X server and
 * then the program, the waits poll the screen until a window reaches the wanted state, and
 * TearDown takes it all apart. A wait that passes its deadline throws, which ends the case there,
 * since its next steps would act on a window that isn't in place. Designed coordinates become
 * screen pixels in En, with the scale that ArrancaServidorX sets, so the server comes before the
 * program and before any click.
 */
#include "prueba_x11.h"

#include <stdlib.h>

#include <cmath>
#include <stdexcept>

namespace ostrel::x11 {

bool ConOpenbox = false;

namespace {
constexpr TPlazo PlazoVentana = 20s;
}

std::string Vio(const TPantallaX& pantalla, const std::string& esperado) {
  return esperado + "; the screen showed: " + pantalla.Titulos() +
         " (screenshot in the case's output folder)";
}

void TPruebaX11::SetUp() {
  const auto* caso = ::testing::UnitTest::GetInstance()->current_test_info();
  // The folder's name is the same on each run, so the last run's output is cleared first; the
  // suffix keeps the bare and openbox runs apart.
  FSalida = std::filesystem::path(OSTREL_X11_SALIDA) /
            (std::string(caso->test_suite_name()) + "." + caso->name() +
             (ConOpenbox ? ".openbox" : ".bare"));
  std::filesystem::remove_all(FSalida);
  std::filesystem::create_directories(FSalida);
  std::string plantilla = (std::filesystem::temp_directory_path() / "ostrel-x11-XXXXXX").string();
  if (!mkdtemp(plantilla.data())) throw std::runtime_error("mkdtemp");
  FTemporal = plantilla;
}

void TPruebaX11::TearDown() {
  // The screenshot needs the server and the window still there. After it the order matters:
  // FPantalla works on the connection that FServidor closes, and the program's folder goes last,
  // once nothing runs from it.
  if (HasFailure() && FPantalla) FPantalla->Captura().save((FSalida / "pantalla.png").c_str());
  FPrograma.reset();
  FPantalla.reset();
  FServidor.reset();
  std::filesystem::remove_all(FTemporal);
}

void TPruebaX11::Arranca(const std::optional<std::string>& datos, TPantallaDePrueba pantalla) {
  ArrancaServidorX(pantalla);
  ArrancaPrograma(datos);
}

void TPruebaX11::ArrancaServidorX(TPantallaDePrueba pantalla) {
  // Both scales multiply: Escala 1.25 with XftDpi 120 gives 1.25 * 120 / 96 = 1.5625. An XftDpi of
  // 0 leaves Escala alone.
  FEscala = pantalla.Escala * (pantalla.XftDpi ? pantalla.XftDpi / 96.0 : 1.0);
  FFactorQt = pantalla.Escala;
  FServidor = std::make_unique<TServidorX>(pantalla.Ancho, pantalla.Alto, ConOpenbox, FSalida);
  FPantalla = std::make_unique<TPantallaX>(FServidor->Conexion());
  // Set before the program starts, so that the value is already on the server when the program
  // connects.
  if (pantalla.XftDpi)
    FPantalla->PoneRecursos("Xft.dpi:\t" + std::to_string(pantalla.XftDpi) + "\n");
}

void TPruebaX11::ArrancaPrograma(const std::optional<std::string>& datos,
                                 const std::vector<std::string>& entorno) {
  FPrograma = std::make_unique<TProgramaOstrel>(FTemporal, FSalida / "ostrel.log");
  if (datos) FPrograma->EscribeDatos(*datos);
  std::vector<std::string> propio = entorno;
  // Only Qt's own factor goes in the environment; the part due to Xft.dpi reaches the program
  // through the server.
  if (FFactorQt != 1.0) propio.push_back("QT_SCALE_FACTOR=" + std::to_string(FFactorQt));
  FPrograma->Arranca(FServidor->Nombre(), propio);
  // Doesn't wait for the focus, which on a bare server comes only with the click in
  // EsperaPrincipal.
  FPrincipal = EsperaSinFoco(TituloPrincipal);
}

void TPruebaX11::EsperaPrincipal() {
  EsperaSinFoco(TituloPrincipal);
  // With no window manager nobody gives the main window the focus, neither at start nor when
  // a box over it closes: the user clicks into it (on its background, beside the total line).
  if (!FServidor->ConGestor() && !FPantalla->TieneFoco(FPrincipal))
    FPantalla->Clic(En(FPrincipal, QPoint(400, 450)));
  Espera(TituloPrincipal);
}

TVentana TPruebaX11::EsperaSinFoco(const std::string& titulo) {
  TVentana ventana = 0;
  // The handle is kept from the same poll that found the window; 0 stands for none.
  if (!EsperaQue([&] { return (ventana = FPantalla->Busca(titulo)) != 0; }, PlazoVentana))
    throw std::runtime_error(
        Vio(*FPantalla, "no window \"" + titulo + "\" appeared") +
        (FPrograma->Vivo() ? "; the program is running" : "; the program has ended"));
  return ventana;
}

TVentana TPruebaX11::Espera(const std::string& titulo) {
  const TVentana ventana = EsperaSinFoco(titulo);
  // Looks at the handle found above, so the focus on another window of the same title doesn't
  // count.
  if (!EsperaQue([&] { return FPantalla->TieneFoco(ventana); }, PlazoVentana))
    throw std::runtime_error(Vio(*FPantalla, "the window \"" + titulo + "\" never got the focus"));
  return ventana;
}

void TPruebaX11::EsperaQueSeCierre(const std::string& titulo) {
  if (!EsperaQue([&] { return FPantalla->Busca(titulo) == 0; }, PlazoVentana))
    throw std::runtime_error(Vio(*FPantalla, "the window \"" + titulo + "\" stayed open"));
}

QPoint TPruebaX11::En(TVentana ventana, QPoint designado) const {
  const QRect cliente = FPantalla->Cliente(ventana);
  // BotonInsertar (55, 17) at scale 1.25 is 68.75, 21.25, rounded to 69, 21 from the client area's
  // corner.
  return cliente.topLeft() + QPoint(static_cast<int>(std::lround(designado.x() * FEscala)),
                                    static_cast<int>(std::lround(designado.y() * FEscala)));
}

QRect TPruebaX11::En(TVentana ventana, QRect designado) const {
  return {En(ventana, designado.topLeft()),
          QSize(static_cast<int>(std::lround(designado.width() * FEscala)),
                static_cast<int>(std::lround(designado.height() * FEscala)))};
}

void TPruebaX11::TerminaConElBoton() {
  // A click at a screen point: a window lying over the button would take it.
  FPantalla->Clic(En(FPrincipal, BotonTerminar));
  EsperaFinDelPrograma();
}

void TPruebaX11::EsperaFinDelPrograma() {
  // No status means that the deadline passed, and throws; a status other than 0 only marks the
  // case as failed and lets it go on.
  const auto estado = FPrograma->EsperaFin();
  if (!estado)
    throw std::runtime_error(Vio(*FPantalla, "the program did not end") +
                             "; X: " + FPantalla->Estado());
  EXPECT_EQ(*estado, 0) << "the program's exit status";
}

void TPruebaX11::CierraConLaCajaDeCierre(TVentana ventana) {
  if (!FServidor->ConGestor()) {
    FPantalla->PideCierre(ventana);
    return;
  }
  // openbox's close button is the last one at the right end of its title bar.
  const QRect marco = FPantalla->Marco(ventana);
  const QRect cliente = FPantalla->Cliente(ventana);
  // The title bar is what the frame adds above the client area. With a bar of 20, a frame top of
  // 100 and a right edge of 500, the click falls at 489, 110.
  const int barra = cliente.top() - marco.top();
  FPantalla->Clic({marco.right() - barra / 2 - 1, marco.top() + barra / 2});
}

TVentana TPruebaX11::EsperaMenu() {
  TVentana menu = 0;
  if (!EsperaQue([&] { return (menu = FPantalla->BuscaMenu()) != 0; }, PlazoVentana))
    throw std::runtime_error(Vio(*FPantalla, "no context menu appeared"));
  return menu;
}

void TPruebaX11::EsperaQueSeCierreElMenu() {
  if (!EsperaQue([&] { return FPantalla->BuscaMenu() == 0; }, PlazoVentana))
    throw std::runtime_error(Vio(*FPantalla, "the context menu stayed open"));
}

QRect Celda(int col, int fila) {
  // Inside the grid's one-pixel frame at 5, 35: columns of 82, 61, 81 and 477 pixels and rows
  // of 18, each followed by a one-pixel line.
  constexpr int Izquierda[] = {6, 89, 151, 233};
  constexpr int Ancho[] = {82, 61, 81, 477};
  // Row 0 is the header; row 2 starts at 36 + 19 * 2 = 74. `col` must be 0 to 3, as nothing checks
  // it.
  return {Izquierda[col], 36 + 19 * fila, Ancho[col], 18};
}

std::string TPruebaX11::Datos() const {
  const auto datos = FPrograma->Datos();
  // The text keeps a missing file distinct from an empty one, which gives an empty string.
  return datos ? *datos : std::string("(no data file)");
}

}  // namespace ostrel::x11

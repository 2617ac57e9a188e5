#pragma once
// One case: its own X server (bare, or with openbox when the suite runs with --openbox), the
// real program on it, and a screenshot plus what was on screen when the case fails.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pantalla_x.h"
#include "programa_ostrel.h"
#include "servidor_x.h"

namespace ostrel::x11 {

// Set by the suite's main from its command line.
extern bool ConOpenbox;

inline constexpr const char* TituloPrincipal = "Programa: \"Ostrel\"";
inline constexpr const char* TituloDialogo = "Aviso";
inline constexpr const char* TituloCaja = "Ostrel";
inline constexpr const char* TituloPregunta = "Confirmar";

// Designed places in the main window and the dialog.
inline constexpr QPoint BotonInsertar(55, 17);
inline constexpr QPoint BotonTerminar(690, 17);
inline constexpr QPoint BotonAceptar(370, 100);
inline constexpr QPoint BotonCancelar(370, 148);

struct TPantallaDePrueba {
  int Ancho = 1024;
  int Alto = 768;
  double Escala = 1.0;  // QT_SCALE_FACTOR
  int XftDpi = 0;       // the server's Xft.dpi, as an X11 desktop at XftDpi / 96 sets it
};

class TPruebaX11 : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program on the data file `datos` (nothing: no data file) and waits for its
  // main window to be shown.
  void Arranca(const std::optional<std::string>& datos, TPantallaDePrueba pantalla = {});
  // The same in two steps, for a case that starts services on the X server before the
  // program: `entorno` takes the place of the program's default settings of the same names.
  void ArrancaServidorX(TPantallaDePrueba pantalla = {});
  void ArrancaPrograma(const std::optional<std::string>& datos,
                       const std::vector<std::string>& entorno = {});

  // Waits for the main window to have the keyboard focus.
  void EsperaPrincipal();
  // Waits for a shown window with that title and for it to have the keyboard focus.
  TVentana Espera(const std::string& titulo);
  TVentana EsperaSinFoco(const std::string& titulo);
  void EsperaQueSeCierre(const std::string& titulo);
  // The point of `ventana` at `designado` in its designed (unscaled) client coordinates.
  QPoint En(TVentana ventana, QPoint designado) const;
  QRect En(TVentana ventana, QRect designado) const;
  // Presses "Terminar" with the mouse and waits for the program to end.
  void TerminaConElBoton();
  void EsperaFinDelPrograma();
  // Closes the window as its close box does: the close button of openbox's frame, or the
  // window manager's request on a bare server.
  void CierraConLaCajaDeCierre(TVentana ventana);
  std::string Datos() const;
  // Waits for the grid's context menu, and for it to go.
  TVentana EsperaMenu();
  void EsperaQueSeCierreElMenu();

  std::filesystem::path FSalida;    // kept: logs and screenshots
  std::filesystem::path FTemporal;  // removed: the program, its data file, the homes
  std::unique_ptr<TServidorX> FServidor;
  std::unique_ptr<TPantallaX> FPantalla;
  std::unique_ptr<TProgramaOstrel> FPrograma;
  TVentana FPrincipal = 0;
  double FEscala = 1.0;
  double FFactorQt = 1.0;  // QT_SCALE_FACTOR
};

// A cell of the grid in the main window's designed client coordinates.
QRect Celda(int col, int fila);

// A failure message with what the screen showed.
std::string Vio(const TPantallaX& pantalla, const std::string& esperado);

}  // namespace ostrel::x11

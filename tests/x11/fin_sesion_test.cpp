// Whatever ends the program, what the user accepted stays: one notice inserted, two changed and
// one deleted through the window, then a signal, the X server gone, or SIGKILL.

#include <X11/keysym.h>
#include <signal.h>

#include "avisos/recuperacion.h"
#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

inline constexpr const char* TituloModificar = "Modificar aviso";

const TAviso A = Aviso(1, 6, 2027, 5, 1, 3, "Primero");
const TAviso B = Aviso(2, 6, 2027, 5, 1, 3, "Segundo");
const TAviso C = Aviso(3, 6, 2027, 5, 1, 3, "Tercero");
const TAviso D = Aviso(4, 6, 2027, 5, 1, 3, "Cuarto");

TAviso Insertado() {
  TAviso nuevo = Aviso(25, 3, 2027, 5, 7, 0, "Nuevo");
  nuevo.Repetir = 0;  // the interval and unit are kept as the disabled fields show them
  return nuevo;
}

// What the four changes leave.
const std::string Cambiada =
    Bytes({Aviso(1, 6, 2027, 5, 1, 3, "Primero cambiado"),
           Aviso(2, 6, 2027, 5, 1, 3, "Segundo cambiado"), D, Insertado()});
const std::string Original = Bytes({A, B, C, D});

class FinSesion : public TPruebaX11 {
 protected:
  void Modifica(int fila) {
    FPantalla->Clic(En(FPrincipal, Celda(3, fila).center()));
    FPantalla->Tecla(XK_F2);
    const TVentana dialogo = Espera(TituloModificar);
    FPantalla->Clic(En(dialogo, QPoint(200, 282)));  // the text field
    FPantalla->Tecla(XK_End);
    FPantalla->Escribe(" cambiado");
    FPantalla->Clic(En(dialogo, BotonAceptar));
    EsperaQueSeCierre(TituloModificar);
    EsperaPrincipal();
  }

  // Insert, change rows 1 and 2, delete row 3: each accepted in the window.
  void CuatroCambios() {
    Arranca(Original);
    EsperaPrincipal();
    FPantalla->Clic(En(FPrincipal, BotonInsertar));
    const TVentana dialogo = Espera(TituloDialogo);
    // March 2027 begins on a Monday: the 25th is the fourth week's Thursday.
    FPantalla->Clic(En(dialogo, QPoint(104 + 3 * 186 / 7 + 13, 32 + 4 * 15 + 7)));
    FPantalla->Clic(En(dialogo, QPoint(16 + 7, 200 + 12)));  // the repeat box, unchecked
    FPantalla->Clic(En(dialogo, QPoint(200, 282)));          // the text field
    FPantalla->Escribe("Nuevo");
    FPantalla->Clic(En(dialogo, BotonAceptar));
    EsperaQueSeCierre(TituloDialogo);
    EsperaPrincipal();
    Modifica(1);
    Modifica(2);
    FPantalla->Clic(En(FPrincipal, Celda(3, 3).center()), 3);
    EsperaMenu();
    FPantalla->Tecla(XK_b);
    Espera(TituloPregunta);
    FPantalla->Tecla(XK_Return);  // "Sí"
    EsperaQueSeCierre(TituloPregunta);
    EsperaPrincipal();
  }

  // The X server sees the delete question's box go a moment before its handler has put the
  // change on the disk: a kill is sent once the recovery holds all four.
  void EsperaCambiosEnDisco() {
    ASSERT_TRUE(EsperaQue(
        [&] {
          const auto recuperacion = LeeRecuperacion(FPrograma->RutaDatos());
          return recuperacion && Bytes(recuperacion->Avisos) == Cambiada;
        },
        20s))
        << "the four changes never reached the recovery";
  }

  // The program again, on a new X server when the old one is gone; the recovery question is
  // the first thing it shows, or the main window when there is none.
  void ArrancaOtraVez() {
    if (!FPantalla) {
      FServidor.reset();
      ArrancaServidorX();
    }
    FPrograma->Arranca(FServidor->Nombre());
  }

  // A recovery file is left: beside the data file or in the user's data folder.
  bool HayRecuperacion() const {
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(FTemporal))
      if (entrada.path().filename().string().find(".recuperacion") != std::string::npos)
        return true;
    return false;
  }

  // Started again: the question offers the changes, Enter keeps them, "Terminar" saves them.
  void RecuperaYTermina() {
    ArrancaOtraVez();
    Espera(TituloCaja);
    FPantalla->Tecla(XK_Return);  // "Sí", the default
    EsperaQueSeCierre(TituloCaja);
    FPrincipal = EsperaSinFoco(TituloPrincipal);
    EsperaPrincipal();
    TerminaConElBoton();
  }
};

// SIGTERM (a logout, a shutdown) and SIGHUP save as "Terminar" does; nothing is left to recover.
TEST_F(FinSesion, SigtermSavesAsTerminarDoes) {
  CuatroCambios();
  FPrograma->Senal(SIGTERM);
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Cambiada);
  EXPECT_FALSE(HayRecuperacion());
}

TEST_F(FinSesion, SighupSavesAsTerminarDoes) {
  CuatroCambios();
  FPrograma->Senal(SIGHUP);
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Cambiada);
  EXPECT_FALSE(HayRecuperacion());
}

// A dialog left open when the signal comes: what was accepted before it is saved, what was
// typed into it was never accepted.
TEST_F(FinSesion, SigtermWithTheDialogOpenSavesWhatWasAccepted) {
  CuatroCambios();
  FPantalla->Clic(En(FPrincipal, BotonInsertar));
  const TVentana dialogo = Espera(TituloDialogo);
  FPantalla->Clic(En(dialogo, QPoint(200, 282)));  // the text field
  FPantalla->Escribe("Sin aceptar");
  FPrograma->Senal(SIGTERM);
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Cambiada);
}

// Nothing runs when the display or the process is killed: the next start offers the changes.
TEST_F(FinSesion, XServerGoneTheNextStartRecovers) {
  CuatroCambios();
  EsperaCambiosEnDisco();
  FPantalla.reset();
  FServidor->Cae();
  ASSERT_TRUE(FPrograma->EsperaFin());
  EXPECT_EQ(Datos(), Original);
  RecuperaYTermina();
  EXPECT_EQ(Datos(), Cambiada);
  EXPECT_FALSE(HayRecuperacion());
}

TEST_F(FinSesion, SigkillTheNextStartRecovers) {
  CuatroCambios();
  EsperaCambiosEnDisco();
  FPrograma->Mata();
  EXPECT_EQ(Datos(), Original);
  RecuperaYTermina();
  EXPECT_EQ(Datos(), Cambiada);
}

// "No" to the close question throws the changes away for good: no question at the next start.
TEST_F(FinSesion, NoAtTheCloseQuestionDiscardsForGood) {
  CuatroCambios();
  CierraConLaCajaDeCierre(FPrincipal);
  Espera(TituloCaja);
  FPantalla->Tecla(XK_n, {XK_Alt_L});  // "&No"
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), Original);
  EXPECT_FALSE(HayRecuperacion());
  ArrancaOtraVez();
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), Original);
}

// Another program wrote the data file after the changes were made: recovered, they are not
// saved over it without the changed-file question, whose Cancelar keeps the file as it is.
TEST_F(FinSesion, ChangedMeanwhileTheChangedFileQuestionDecides) {
  CuatroCambios();
  FPrograma->Mata();
  const std::string otro = Bytes({Aviso(9, 9, 2027, 1, 0, 0, "De otro programa")});
  FPrograma->EscribeDatos(otro);
  ArrancaOtraVez();
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);  // keeps the changes
  EsperaQueSeCierre(TituloCaja);
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, BotonTerminar));
  Espera(TituloCaja);  // the data file changed since it was opened: Sobrescribir, Conservar…
  FPantalla->Tecla(XK_Escape);  // "Cancelar"
  EsperaQueSeCierre(TituloCaja);
  EXPECT_TRUE(FPrograma->Vivo());
  EXPECT_EQ(Datos(), otro);
  FPrograma->Senal(SIGTERM);  // ends without a box: the other file is not written over
  EsperaFinDelPrograma();
  EXPECT_EQ(Datos(), otro);
  EXPECT_TRUE(HayRecuperacion()) << "the changes stay for the next start";
}

}  // namespace
}  // namespace ostrel::x11

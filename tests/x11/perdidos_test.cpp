// Notices missed while Ostrel was closed, with the real program on two fixed days: the login
// check opens it for them, and the box after the due alert lists them, once.

#include <sys/wait.h>

#include <string>

#include "prueba_x11.h"

// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ostrel::x11 {
namespace {

class Perdidos : public TPruebaX11 {
 protected:
  Display* Conexion() const { return FServidor->Conexion(); }

  // What the program put on the clipboard, read as another program pastes it.
  std::string Portapapeles() {
    Display* x = Conexion();
    const Window receptor = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    const Atom portapapeles = XInternAtom(x, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom destino = XInternAtom(x, "OSTREL_PRUEBA", False);
    // The copy is the program's to make once it has read the keys.
    if (!EsperaQue([&] { return XGetSelectionOwner(x, portapapeles) != 0; }, 20s)) return {};
    XConvertSelection(x, portapapeles, utf8, destino, receptor, CurrentTime);
    XFlush(x);
    XEvent evento{};
    const bool llego = EsperaQue(
        [&] { return XCheckTypedWindowEvent(x, receptor, SelectionNotify, &evento) == True; }, 20s);
    std::string texto;
    if (llego && evento.xselection.property != 0) {
      Atom tipo = 0;
      int formato = 0;
      unsigned long cuantos = 0, quedan = 0;
      unsigned char* datos = nullptr;
      if (XGetWindowProperty(x, receptor, destino, 0, 1 << 16, True, AnyPropertyType, &tipo,
                             &formato, &cuantos, &quedan, &datos) == Success &&
          datos)
        texto.assign(reinterpret_cast<char*>(datos), cuantos);
      if (datos) XFree(datos);
    }
    XDestroyWindow(x, receptor);
    XSync(x, False);
    return texto;
  }

  // The text of the box in front, selected and copied as a user would: a click into it,
  // Ctrl+A, Ctrl+C. Then the box is closed.
  std::string TextoDeLaCaja(TVentana caja) {
    if (FServidor->ConGestor() && !EsperaQue([&] { return FPantalla->TieneFoco(caja); }, 20s))
      ADD_FAILURE() << Vio(*FPantalla, "the box never got the focus");
    const QRect cliente = FPantalla->Cliente(caja);
    FPantalla->Clic(cliente.topLeft() + QPoint(cliente.width() / 2, 20));  // its first line
    FPantalla->Tecla(XK_a, {XK_Control_L});
    FPantalla->Tecla(XK_c, {XK_Control_L});
    const std::string texto = Portapapeles();
    FPantalla->Tecla(XK_Escape);
    if (!EsperaQue([&] { return FPantalla->Busca(TituloCaja) != caja; }, 20s))
      ADD_FAILURE() << Vio(*FPantalla, "the box stayed open");
    return texto;
  }

  // ostrel-lista --si-hay-avisos on the program's data file, as the login entry runs it for
  // this user on `dia`: its exit status.
  int ComprobacionDeInicio(const std::string& dia) {
    const std::string casa = (FTemporal / "casa").string();
    const pid_t hijo =
        Lanza({OSTREL_LISTA, "--si-hay-avisos", "--hoy", dia,
               (FTemporal / "programa" / "Ostrel.DAT").string()},
              {"PATH=/usr/bin:/bin", "HOME=" + casa, "XDG_DATA_HOME=" + casa + "/datos"},
              FSalida / "ostrel-lista.log");
    const auto estado = EsperaFin(hijo, 20s);
    if (!estado) {
      Termina(hijo);
      return -1;
    }
    return *estado;
  }
};

TEST_F(Perdidos, TheNextStartTellsThemAfterTheDueAlertOnce) {
  const std::string datos =
      Bytes({Aviso(15, 3, 2027, 1, 0, 0, "Pagar el seguro"), Aviso(22, 3, 2027, 5, 0, 0, "Cita"),
             Aviso(10, 3, 2027, 1, 0, 0, "Visto el día 10")});
  // Day one, 10 March: only the one of that day is due.
  ArrancaServidorX();
  ArrancaPrograma(datos, {"FAKETIME=@2027-03-10 10:00:00"});
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  TerminaConElBoton();

  // The login check: on the 16th the 15th was missed, and nothing else is due.
  EXPECT_EQ(ComprobacionDeInicio("2027-03-11"), 1) << "nothing to tell yet";
  EXPECT_EQ(ComprobacionDeInicio("2027-03-16"), 0) << "the missed notice did not open Ostrel";

  // Day two, 20 March: the due alert, then the missed one.
  FPrograma->Arranca(FServidor->Nombre());
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  const TVentana alerta = Espera(TituloCaja);  // the due alert
  FPantalla->Tecla(XK_Return);
  // The next box, under the same title, follows at once.
  TVentana caja = 0;
  ASSERT_TRUE(EsperaQue(
      [&] {
        caja = FPantalla->Busca(TituloCaja);
        return caja != 0 && caja != alerta;
      },
      20s))
      << Vio(*FPantalla, "no box after the due alert");
  const std::string perdidos = TextoDeLaCaja(caja);
  EXPECT_NE(perdidos.find("Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
                          "15/03/2027  Pagar el seguro"),
            std::string::npos)
      << perdidos;
  EsperaPrincipal();
  TerminaConElBoton();

  // Told once: the same day again has the due alert alone.
  FPrograma->Arranca(FServidor->Nombre());
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u);
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos) << "the data file was written";
}

// A start that dies with the missed box still open (a crash, a logout) has told the user
// nothing: the next start of that day tells it again.
TEST_F(Perdidos, AStartKilledWithTheMissedBoxOpenLeavesThemForTheNextStart) {
  const std::string datos = Bytes({Aviso(15, 3, 2027, 1, 0, 0, "Pagar el seguro")});
  ArrancaServidorX();
  ArrancaPrograma(datos, {"FAKETIME=@2027-03-10 10:00:00"});
  EsperaPrincipal();
  TerminaConElBoton();

  // 20 March: the missed box, and the program killed under it.
  for (const char* vez : {"killed", "again"}) {
    SCOPED_TRACE(vez);
    FPrograma->Arranca(FServidor->Nombre());
    FPrincipal = EsperaSinFoco(TituloPrincipal);
    const TVentana caja = Espera(TituloCaja);
    if (std::string(vez) == "killed") {
      FPrograma->Mata();
      ASSERT_TRUE(EsperaQue([&] { return FPantalla->Busca(TituloCaja) != caja; }, 20s))
          << Vio(*FPantalla, "the box outlived its program");
      continue;
    }
    const std::string perdidos = TextoDeLaCaja(caja);
    EXPECT_NE(perdidos.find("Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:\n"
                            "15/03/2027  Pagar el seguro"),
              std::string::npos)
        << perdidos;
  }
  EsperaPrincipal();
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos) << "the data file was written";
}

}  // namespace
}  // namespace ostrel::x11

// "Hecho" and "Mañana" on the real program: from the grid's menu by mouse and by key, the data
// file never written, the mark held on a second start that day and gone the next.

#include <X11/keysym.h>

#include <string>

#include "escritorio.h"
#include "proceso.h"
#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

// Due on the 20th: a daily notice (each day a new occurrence) and a one-off.
const std::string DatosDosEnElLimite =
    Bytes({Aviso(20, 3, 2027, 1, 1, 0, "Diario"), Aviso(25, 3, 2027, 10, 0, 0, "Cita")});

class Hecho : public TPruebaX11 {
 protected:
  std::vector<std::string> EntornoLista() const {
    const std::string casa = (FTemporal / "casa").string();
    return {"PATH=/usr/bin:/bin", "HOME=" + casa, "XDG_DATA_HOME=" + casa + "/datos"};
  }
  std::string Fichero() const { return (FTemporal / "programa" / "Ostrel.DAT").string(); }
  // ostrel-lista as this user runs it on `dia`.
  std::string Listado(const std::string& dia) {
    const auto salida =
        Salida({OSTREL_LISTA, "--hoy", dia, Fichero()}, EntornoLista(), FSalida / "lista.log");
    return salida ? *salida : "(falló)";
  }
  // The login check's exit status: 0 opens Ostrel.
  int ComprobacionDeInicio(const std::string& dia) {
    const pid_t hijo = Lanza({OSTREL_LISTA, "--si-hay-avisos", "--hoy", dia, Fichero()},
                             EntornoLista(), FSalida / "comprobacion.log");
    const auto estado = EsperaFin(hijo, 20s);
    if (!estado) {
      Termina(hijo);
      return -1;
    }
    return *estado;
  }
  // The last word of each notice's line: its state.
  std::vector<std::string> Estados(const std::string& dia) {
    std::vector<std::string> estados;
    const std::string listado = Listado(dia);
    for (std::size_t desde = 0, fin; (fin = listado.find('\n', desde)) != std::string::npos;
         desde = fin + 1) {
      const std::string linea = listado.substr(desde, fin - desde);
      if (linea.starts_with("TOTAL")) break;
      estados.push_back(linea.substr(linea.rfind('\t') + 1));
    }
    return estados;
  }
  // Starts on `momento`, answers the due alert and waits for the grid.
  void ArrancaYCierraLaAlerta(const std::string& datos, const std::string& momento) {
    ArrancaPrograma(datos, {"FAKETIME=@" + momento});
    Espera(TituloCaja);
    FPantalla->Tecla(XK_Return);
    EsperaQueSeCierre(TituloCaja);
    EsperaPrincipal();
  }
};

TEST_F(Hecho, TheMenuByMouseMarksTheRowAndTheDataFileStaysAsItWas) {
  ArrancaServidorX();
  ArrancaYCierraLaAlerta(DatosDosEnElLimite, "2027-03-20 10:00:00");
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()), 3);
  const TVentana menu = EsperaMenu();
  const QRect marco = FPantalla->Cliente(menu);
  // "Hecho", the fourth of six items, under a line.
  FPantalla->Clic({marco.center().x(), marco.top() + marco.height() * 58 / 100});
  EsperaQueSeCierreElMenu();
  EXPECT_TRUE(EsperaQue([&] { return Estados("2027-03-20").at(0) == "hecho"; }, 20s));
  TerminaConElBoton();
  EXPECT_EQ(Datos(), DatosDosEnElLimite) << "a mark wrote the data file";
  EXPECT_EQ(Estados("2027-03-20"), (std::vector<std::string>{"hecho", "en-limite"}));
  // The next day is the daily notice's next occurrence: it alerts again.
  EXPECT_EQ(Estados("2027-03-21"), (std::vector<std::string>{"en-limite", "en-limite"}));
}

TEST_F(Hecho, CtrlMIsForTomorrowAndASecondStartThatDayIsQuiet) {
  const std::string datos = Bytes({Aviso(20, 3, 2027, 1, 1, 0, "Diario")});
  ArrancaServidorX();
  ArrancaYCierraLaAlerta(datos, "2027-03-20 10:00:00");
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()));
  FPantalla->Tecla(XK_m, {XK_Control_L});
  EXPECT_TRUE(EsperaQue([&] { return Estados("2027-03-20").at(0) == "manana"; }, 20s));
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
  EXPECT_EQ(ComprobacionDeInicio("2027-03-20"), 1) << "the login check opens Ostrel for it";
  EXPECT_EQ(ComprobacionDeInicio("2027-03-21"), 0);

  // Again that day: no alert. The menu key then opens the menu, which shows that the start
  // is over.
  FPrograma->Arranca(FServidor->Nombre(), {"FAKETIME=@2027-03-20 18:00:00"});
  EsperaPrincipal();
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()));
  FPantalla->Tecla(XK_Menu);
  EsperaMenu();
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierreElMenu();
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u) << Vio(*FPantalla, "an alert for a marked row");
  TerminaConElBoton();

  // The next day it alerts.
  FPrograma->Arranca(FServidor->Nombre(), {"FAKETIME=@2027-03-21 10:00:00"});
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  TerminaConElBoton();
}

TEST_F(Hecho, CtrlHOnTheCurrentRowAndTheMenuKeysAccessLetter) {
  ArrancaServidorX();
  ArrancaYCierraLaAlerta(DatosDosEnElLimite, "2027-03-20 10:00:00");
  FPantalla->Clic(En(FPrincipal, Celda(3, 2).center()));
  FPantalla->Tecla(XK_h, {XK_Control_L});
  EXPECT_TRUE(EsperaQue([&] { return Estados("2027-03-20").at(1) == "hecho"; }, 20s));
  FPantalla->Clic(En(FPrincipal, Celda(3, 1).center()));
  FPantalla->Tecla(XK_Menu);
  EsperaMenu();
  FPantalla->Tecla(XK_n);  // "Maña&na"
  EsperaQueSeCierreElMenu();
  EXPECT_TRUE(EsperaQue([&] { return Estados("2027-03-20").at(0) == "manana"; }, 20s));
  TerminaConElBoton();
  EXPECT_EQ(Datos(), DatosDosEnElLimite);
}

}  // namespace
}  // namespace ostrel::x11

// The due alert as a desktop gives it, with the desktop's real services started by the case:
// the notification arrives with what the box says and the notices themselves, its default
// action brings the window forward, one sound plays, and a bus without a server (or with a
// hung one) changes nothing of the box.

#include "escritorio.h"

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "avisos/version.h"
#include "prueba_x11.h"

namespace ostrel::x11 {
namespace {

constexpr TPlazo PlazoNotificacion = 20s;
// The program looks for a new day once a minute.
constexpr TPlazo PlazoNuevoDia = 120s;
constexpr TPlazo PlazoSonido = 30s;

const std::string DatosConDosEnElLimite =
    Bytes({Aviso(22, 3, 2027, 5, 0, 0, "Cita <médico> & co"), Aviso(1, 6, 2027, 5, 0, 0, "Later"),
           Aviso(25, 3, 2026, 10, 1, 3, "Due too")});

class AvisoEscritorio : public TPruebaX11 {
 protected:
  void TearDown() override {
    TPruebaX11::TearDown();
    FNotificaciones.reset();
    FSonido.reset();
    FBus.reset();
  }

  void ArrancaBus() { FBus = std::make_unique<TBusSesion>(FTemporal, FSalida); }
  void ArrancaNotificaciones() {
    FNotificaciones = std::make_unique<TServidorNotificaciones>(*FBus, FServidor->Nombre(),
                                                                OSTREL_ICONOS, FSalida);
  }
  void ArrancaSonido() { FSonido = std::make_unique<TServidorSonido>(FTemporal, FSalida); }
  std::vector<std::string> Entorno() const {
    std::vector<std::string> entorno;
    if (FBus) entorno.push_back("DBUS_SESSION_BUS_ADDRESS=" + FBus->Direccion());
    if (FSonido) entorno.push_back("PULSE_SERVER=" + FSonido->Direccion());
    return entorno;
  }

  // The program's clock, read from a file and stopped at `momento` ("2027-03-20 23:59:59")
  // until the case moves it with PonReloj: the day changes when the case says, however long
  // the program takes to start.
  std::vector<std::string> EntornoConReloj(const std::string& momento) {
    PonReloj(momento);
    std::vector<std::string> entorno = Entorno();
    entorno.push_back("FAKETIME_TIMESTAMP_FILE=" + (FTemporal / "reloj").string());
    entorno.push_back("FAKETIME_NO_CACHE=1");
    return entorno;
  }
  void PonReloj(const std::string& momento) {
    // Whole or not at all: the program reads the file at every look at the clock.
    const auto reloj = FTemporal / "reloj";
    std::ofstream(reloj.string() + ".tmp") << momento << "\n";
    std::filesystem::rename(reloj.string() + ".tmp", reloj);
  }

  std::vector<TNotificacionRecibida> EsperaNotificaciones(std::size_t cuantas,
                                                          TPlazo plazo = PlazoNotificacion) {
    std::vector<TNotificacionRecibida> recibidas;
    EsperaQue([&] { return (recibidas = FNotificaciones->Recibidas()).size() >= cuantas; }, plazo);
    return recibidas;
  }

  // The sounds recorded once the first one has ended and two seconds of silence followed it.
  std::vector<TRafaga> EsperaSonidos() {
    std::vector<TRafaga> rafagas;
    EsperaQue(
        [&] {
          double fin = 0;
          rafagas = FSonido->Rafagas(&fin);
          return !rafagas.empty() && fin - (rafagas.back().Inicio + rafagas.back().Duracion) > 2;
        },
        PlazoSonido);
    return rafagas;
  }

  // A box that came while the user was in another window keeps no focus of its own there:
  // the user clicks into it (its margin, away from its button) before answering it.
  void VaALaCaja() {
    const TVentana caja = EsperaSinFoco(TituloCaja);
    if (!FPantalla->TieneFoco(caja))
      FPantalla->Clic(FPantalla->Cliente(caja).topLeft() + QPoint(3, 3));
    Espera(TituloCaja);
  }

  void CierraLaCajaYTermina() {
    FPantalla->Tecla(XK_Return);
    EsperaQueSeCierre(TituloCaja);
    EsperaPrincipal();
    TerminaConElBoton();
  }

  // A bus without a notification server, or with one that hangs: the box comes as without a
  // bus, with the X bell (no sound server either).
  void SinServidorQueResponda(bool colgado) {
    ArrancaServidorX();
    ArrancaBus();
    if (colgado) {
      ArrancaNotificaciones();
      FNotificaciones->Detiene();
    }
    ArrancaPrograma(DatosConDosEnElLimite, Entorno());
    Espera(TituloCaja);
    EXPECT_TRUE(EsperaQue([&] { return FPantalla->Pitidos() == 1; }, 20s))
        << "the X bell, as without a bus";
    if (colgado) {
      // The notification was only waiting: it comes once the server answers again.
      FNotificaciones->Continua();
      const auto recibidas = EsperaNotificaciones(1);
      ASSERT_EQ(recibidas.size(), 1u);
      EXPECT_EQ(recibidas[0].Resumen, "Hay 2 avisos en el límite.");
    }
    CierraLaCajaYTermina();
    EXPECT_EQ(FPantalla->Pitidos(), 1) << "only one beep";
  }

  std::unique_ptr<TBusSesion> FBus;
  std::unique_ptr<TServidorNotificaciones> FNotificaciones;
  std::unique_ptr<TServidorSonido> FSonido;
};

TEST_F(AvisoEscritorio, TheNotificationSaysTheMissedNoticesToo) {
  const std::string datos = Bytes({Aviso(15, 3, 2027, 1, 0, 0, "Pagar el seguro"),
                                   Aviso(10, 3, 2027, 1, 0, 0, "Visto el día 10")});
  // Day one, 10 March, without a bus: the one of that day is told by the box.
  ArrancaServidorX();
  ArrancaPrograma(datos, {"FAKETIME=@2027-03-10 10:00:00"});
  Espera(TituloCaja);
  CierraLaCajaYTermina();

  // 20 March, nothing due, the 15th missed: the notification says so, as the box does.
  ArrancaBus();
  ArrancaNotificaciones();
  FPrograma->Arranca(FServidor->Nombre(), Entorno());
  FPrincipal = EsperaSinFoco(TituloPrincipal);
  Espera(TituloCaja);
  const auto recibidas = EsperaNotificaciones(1);
  ASSERT_EQ(recibidas.size(), 1u);
  EXPECT_EQ(recibidas[0].Resumen, "Mientras Ostrel no estaba abierto pasó el plazo de 1 aviso:");
  EXPECT_EQ(recibidas[0].Cuerpo, "15/03/2027  Pagar el seguro");
  EXPECT_EQ(recibidas[0].Urgencia, "CRITICAL");
  FPantalla->Tecla(XK_Escape);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  TerminaConElBoton();
}

TEST_F(AvisoEscritorio, TheNotificationTellsTheDueNotices) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);

  const auto recibidas = EsperaNotificaciones(1);
  ASSERT_EQ(recibidas.size(), 1u) << "one notification, read back from the server";
  const TNotificacionRecibida& n = recibidas[0];
  EXPECT_EQ(n.Aplicacion, "Ostrel");
  EXPECT_EQ(n.Resumen, "Hay 2 avisos en el límite.") << "the box's own text";
  EXPECT_EQ(n.Cuerpo, "22/03/2027  Cita <médico> & co\n25/03/2027  Due too")
      << "the due notices: dates as the grid shows them (a repeat rolled forward), texts as typed";
  EXPECT_EQ(n.Urgencia, "CRITICAL") << "it stays until the user reads it";
  EXPECT_EQ(n.Entrada, ostrel::IdEscritorio) << "the desktop entry";
  EXPECT_EQ(n.Icono, std::string(OSTREL_ICONOS) + "/" + std::string(ostrel::IdEscritorio) + ".png")
      << "the program's icon";

  CierraLaCajaYTermina();
  EXPECT_EQ(FNotificaciones->Recibidas().size(), 1u) << "nothing more at the end";
  EXPECT_EQ(FPantalla->Pitidos(), 1) << "no sound server: the X bell, once";
  EXPECT_EQ(Datos(), DatosConDosEnElLimite) << "nothing changed, nothing written";
}

// A NUL byte in a notice's text (a record written by hand or damaged) does not end the body
// there: that notice and the due one after it are both told whole, the NUL as a visible sign.
TEST_F(AvisoEscritorio, ANulByteInATextLeavesEveryNoticeWhole) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  const std::string datos = Bytes({Aviso(22, 3, 2027, 5, 0, 0, std::string("Uno\0dos", 7)),
                                   Aviso(25, 3, 2026, 10, 1, 3, "Due too")});
  ArrancaPrograma(datos, Entorno());
  Espera(TituloCaja);
  const auto recibidas = EsperaNotificaciones(1);
  ASSERT_EQ(recibidas.size(), 1u);
  EXPECT_EQ(recibidas[0].Resumen, "Hay 2 avisos en el límite.");
  EXPECT_EQ(recibidas[0].Cuerpo, "22/03/2027  Uno\u2400dos\n25/03/2027  Due too");
  CierraLaCajaYTermina();
  EXPECT_EQ(Datos(), datos) << "nothing written";
}

// With a notification server that plays no sounds of its own, as this one.
TEST_F(AvisoEscritorio, OneSoundPlaysThroughTheSoundServer) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaSonido();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);

  const auto sonidos = EsperaSonidos();
  ASSERT_EQ(sonidos.size(), 1u) << "exactly one sound in the sound server's output";
  EXPECT_GT(sonidos[0].Duracion, 1.0) << "the sound theme's alarm, not a click";
  EXPECT_LT(sonidos[0].Duracion, 8.0) << "played once";
  EXPECT_EQ(FPantalla->Pitidos(), 0) << "the sound played, so no X bell besides";
  CierraLaCajaYTermina();
}

TEST_F(AvisoEscritorio, TheNotificationsActionBringsTheWindowForward) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  ASSERT_EQ(EsperaNotificaciones(1).size(), 1u);

  // The user goes to another program's window, over this one, and then to the notification.
  const TVentana otra =
      FPantalla->AbreOtraVentana("Otra", FPantalla->Marco(FPrincipal), !FServidor->ConGestor());
  ASSERT_TRUE(EsperaQue([&] { return FPantalla->TieneFoco(otra); }, 20s))
      << Vio(*FPantalla, "the other window never got the focus");
  ASSERT_TRUE(EsperaQue([&] { return FPantalla->Encima(otra); }, 20s));
  FNotificaciones->InvocaAccion();
  ASSERT_TRUE(EsperaQue([&] { return FPantalla->Encima(FPrincipal); }, 20s))
      << Vio(*FPantalla, "the main window did not come to the top");
  EXPECT_TRUE(EsperaQue([&] { return FNotificaciones->Mostradas() == 0; }, 20s))
      << "acted on, the notification stays";
  // A window manager also makes it the active window. A bare server gives the focus only to
  // a request newer than the last focus change, which the program cannot know.
  if (FServidor->ConGestor()) {
    EXPECT_TRUE(EsperaQue([&] { return FPantalla->TieneFoco(FPrincipal); }, 20s))
        << Vio(*FPantalla, "the main window did not get the focus");
  }
  TerminaConElBoton();
}

// "Hecho" on the notification marks what it told: the data file stays as it was, and the
// login check and a second start that day have nothing to say.
TEST_F(AvisoEscritorio, TheNotificationsHechoMarksWhatItTold) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  ASSERT_EQ(EsperaNotificaciones(1).size(), 1u);
  FNotificaciones->InvocaAccion("Hecho");
  const std::string casa = (FTemporal / "casa").string();
  auto comprobacion = [&] {
    const pid_t hijo =
        Lanza({OSTREL_LISTA, "--si-hay-avisos", "--hoy", "2027-03-20",
               (FTemporal / "programa" / "Ostrel.DAT").string()},
              {"PATH=/usr/bin:/bin", "HOME=" + casa, "XDG_DATA_HOME=" + casa + "/datos"},
              FSalida / "comprobacion.log");
    return EsperaFin(hijo, 20s).value_or(-1);
  };
  EXPECT_TRUE(EsperaQue([&] { return comprobacion() == 1; }, 20s))
      << "the login check still finds them due";
  TerminaConElBoton();
  EXPECT_EQ(Datos(), DatosConDosEnElLimite);
}

// Once the program has ended its notification no longer holds: its action could bring nothing
// forward.
TEST_F(AvisoEscritorio, TerminarWithdrawsTheNotification) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);
  ASSERT_EQ(EsperaNotificaciones(1).size(), 1u);
  EXPECT_TRUE(EsperaQue([&] { return FNotificaciones->Mostradas() == 1; }, 20s));
  CierraLaCajaYTermina();
  EXPECT_TRUE(EsperaQue([&] { return FNotificaciones->Mostradas() == 0; }, 20s))
      << "the notification stayed after Terminar";
}

// A sound server that hangs leaves the window, the box and the notification as they are.
TEST_F(AvisoEscritorio, AHungSoundServerChangesNothing) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  ArrancaSonido();
  FSonido->Detiene();
  ArrancaPrograma(DatosConDosEnElLimite, Entorno());
  Espera(TituloCaja);
  EXPECT_EQ(EsperaNotificaciones(1).size(), 1u);
  CierraLaCajaYTermina();
}

// Left open over midnight: the new day's alert reaches the desktop too, when the user comes
// back to the window.
TEST_F(AvisoEscritorio, ANewDaysAlertIsNotifiedToo) {
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  // Inside its window from the 21st: nothing is due at the start, a second before midnight,
  // and midnight comes once the window is up.
  const std::string datos = Bytes({Aviso(26, 3, 2027, 6, 0, 0, "Mañana")});
  ArrancaPrograma(datos, EntornoConReloj("2027-03-20 23:59:59"));
  EsperaPrincipal();
  ASSERT_EQ(FPantalla->Busca(TituloCaja), 0u) << "nothing due before midnight";
  PonReloj("2027-03-21 00:00:01");

  // The user goes to another window and back, until the program takes it as a coming back:
  // Qt takes a focus that leaves and comes back within a moment as never gone, so the user
  // stays in the other window as long as an alert could take to come.
  const TVentana otra = FPantalla->AbreOtraVentana("Otra", QRect(0, 0, 100, 100), false);
  auto hayCaja = [&] { return FPantalla->Busca(TituloCaja) != 0; };
  const bool alerta = EsperaQue(
      [&] {
        if (!FServidor->ConGestor()) FPantalla->DaFoco(otra);
        FPantalla->Clic(FPantalla->Cliente(otra).center());
        if (!EsperaQue([&] { return FPantalla->TieneFoco(otra); }, 5s)) return false;
        if (EsperaQue(hayCaja, 1s)) return true;
        FPantalla->Clic(En(FPrincipal, QPoint(400, 450)));
        return EsperaQue(hayCaja, 1s);
      },
      40s);
  ASSERT_TRUE(alerta) << Vio(*FPantalla, "no alert after midnight");
  const auto recibidas = EsperaNotificaciones(1);
  ASSERT_EQ(recibidas.size(), 1u) << "the new day's alert, read back from the server";
  EXPECT_EQ(recibidas[0].Resumen, "Hay 1 aviso en el límite.");
  EXPECT_EQ(recibidas[0].Cuerpo, "26/03/2027  Mañana");
  // The look the user's coming back asked for may have been slower than the user, gone again.
  VaALaCaja();
  CierraLaCajaYTermina();
}

// Left open over midnight while the user works in another window: the minute's look at the
// day finds the new alert, the notification comes and the window asks for the user's
// attention; the box waits for the user's coming back, so that what the user goes on typing
// there (Return included) stays there and answers nothing unseen.
TEST_F(AvisoEscritorio, ANewDaysAlertWhileTheUserIsElsewhereWaitsForTheUser) {
  if (!ConOpenbox) GTEST_SKIP() << "without a window manager no window shows a mark";
  ArrancaServidorX();
  ArrancaBus();
  ArrancaNotificaciones();
  const std::string datos = Bytes({Aviso(26, 3, 2027, 6, 0, 0, "Mañana")});
  ArrancaPrograma(datos, EntornoConReloj("2027-03-20 23:59:59"));
  EsperaPrincipal();
  const TVentana otra = FPantalla->AbreOtraVentana("Otra", QRect(0, 0, 100, 100), false);
  FPantalla->Clic(FPantalla->Cliente(otra).center());
  ASSERT_TRUE(EsperaQue([&] { return FPantalla->TieneFoco(otra); }, 5s));
  ASSERT_EQ(FPantalla->Busca(TituloCaja), 0u) << "nothing due before midnight";
  ASSERT_FALSE(FPantalla->PideAtencion(FPrincipal));
  // Midnight while the user is elsewhere: the minute's look finds it.
  PonReloj("2027-03-21 00:00:01");

  const auto recibidas = EsperaNotificaciones(1, PlazoNuevoDia);
  ASSERT_EQ(recibidas.size(), 1u) << "the new day's alert, read back from the server";
  EXPECT_EQ(recibidas[0].Cuerpo, "26/03/2027  Mañana");
  EXPECT_TRUE(EsperaQue([&] { return FPantalla->PideAtencion(FPrincipal); }, 5s))
      << Vio(*FPantalla, "the main window does not ask for attention");
  FPantalla->Escribe("hola");
  FPantalla->Tecla(XK_Return);
  EXPECT_TRUE(EsperaQue([&] { return FPantalla->TeclasEn(otra) >= 5; }, 5s))
      << Vio(*FPantalla, "keys typed in the other window went elsewhere");
  EXPECT_TRUE(FPantalla->TieneFoco(otra));
  EXPECT_EQ(FPantalla->Busca(TituloCaja), 0u) << "a box came over the user's work";

  // Back in the window, the box is there with the focus, and the mark goes.
  FPantalla->Clic(En(FPrincipal, QPoint(400, 450)));
  const TVentana caja = Espera(TituloCaja);
  EXPECT_EQ(FPantalla->TransitoriaDe(caja), FPrincipal) << "the box belongs to its window";
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EsperaPrincipal();
  EXPECT_TRUE(EsperaQue([&] { return !FPantalla->PideAtencion(FPrincipal); }, 5s))
      << "the window still asks for attention";
  TerminaConElBoton();
}

TEST_F(AvisoEscritorio, ABusWithoutANotificationServerChangesNothing) {
  SinServidorQueResponda(false);
}

TEST_F(AvisoEscritorio, AHungNotificationServerChangesNothing) { SinServidorQueResponda(true); }

}  // namespace
}  // namespace ostrel::x11

// One window per user, and the read-only copy of another user: real processes on one X server
// (under openbox, the window manager says which window is active).

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "prueba_x11.h"

// After Qt's headers: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ostrel::x11 {
namespace {

constexpr const char* TituloSoloConsulta = "Programa: \"Ostrel\" (solo consulta)";

class VentanaUnica : public TPruebaX11 {
 protected:
  void TearDown() override {
    if (FOtra > 0) Termina(FOtra);
    if (FAjena) XDestroyWindow(Conexion(), FAjena);
    TPruebaX11::TearDown();
  }
  Display* Conexion() const { return FServidor->Conexion(); }

  // The window the window manager calls active; without one, the one with the focus.
  TVentana Activa() const {
    if (!FServidor->ConGestor()) return FPantalla->Foco();
    return ActivaSegunElGestor();
  }
  TVentana ActivaSegunElGestor() const {
    Atom tipo = 0;
    int formato = 0;
    unsigned long cuantos = 0, quedan = 0;
    unsigned char* datos = nullptr;
    TVentana activa = 0;
    if (XGetWindowProperty(Conexion(), DefaultRootWindow(Conexion()),
                           XInternAtom(Conexion(), "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &tipo, &formato, &cuantos, &quedan, &datos) == Success &&
        datos && cuantos == 1)
      activa = *reinterpret_cast<Window*>(datos);
    if (datos) XFree(datos);
    return activa;
  }

  // Another program's window, which takes the user's attention from Ostrel's.
  void OtraVentanaActiva() {
    FAjena = XCreateSimpleWindow(Conexion(), DefaultRootWindow(Conexion()), 50, 50, 300, 200, 0, 0,
                                 0xffffff);
    const std::string titulo = "Otro programa";
    XChangeProperty(Conexion(), FAjena, XInternAtom(Conexion(), "_NET_WM_NAME", False),
                    XInternAtom(Conexion(), "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(titulo.data()),
                    static_cast<int>(titulo.size()));
    XMapRaised(Conexion(), FAjena);
    XSync(Conexion(), False);
    ASSERT_TRUE(EsperaQue([&] { return FPantalla->Busca("Otro programa") != 0; }, 20s));
    const auto activa = [&] {
      if (FServidor->ConGestor()) {
        // As a task bar asks it, for the user.
        XEvent evento{};
        evento.xclient.type = ClientMessage;
        evento.xclient.window = FAjena;
        evento.xclient.message_type = XInternAtom(Conexion(), "_NET_ACTIVE_WINDOW", False);
        evento.xclient.format = 32;
        evento.xclient.data.l[0] = 2;
        evento.xclient.data.l[1] = CurrentTime;
        XSendEvent(Conexion(), DefaultRootWindow(Conexion()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &evento);
      } else {
        XSetInputFocus(Conexion(), FAjena, RevertToParent, CurrentTime);
      }
      XSync(Conexion(), False);
      return Activa() == FAjena;
    };
    ASSERT_TRUE(EsperaQue(activa, 20s)) << Vio(*FPantalla, "the other window never became active");
  }

  // Brought forward: the active window under a window manager; on a bare server, which
  // gives the focus only to a request newer than its last focus change, above the other.
  bool Adelante(TVentana ventana) const {
    if (FServidor->ConGestor()) return ActivaSegunElGestor() == ventana;
    Window raiz = 0, padre = 0, *hijos = nullptr;
    unsigned cuantos = 0;
    if (!XQueryTree(Conexion(), DefaultRootWindow(Conexion()), &raiz, &padre, &hijos, &cuantos))
      return false;
    int suya = -1, ajena = -1;  // bottom to top
    for (unsigned i = 0; i < cuantos; ++i) {
      if (hijos[i] == ventana) suya = static_cast<int>(i);
      if (hijos[i] == FAjena) ajena = static_cast<int>(i);
    }
    if (hijos) XFree(hijos);
    return suya > ajena && ajena >= 0;
  }

  pid_t FOtra = -1;
  Window FAjena = 0;
};

TEST_F(VentanaUnica, ASecondLaunchBringsTheFirstWindowForwardAndEnds) {
  const std::string datos = Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Later")});
  Arranca(datos);
  EsperaPrincipal();
  OtraVentanaActiva();
  if (HasFatalFailure()) return;

  const auto inicio = std::chrono::steady_clock::now();
  FOtra = FPrograma->ArrancaOtraCopia(FServidor->Nombre(), FSalida / "segunda.log");
  const auto estado = EsperaFin(FOtra, 20s);
  ASSERT_TRUE(estado) << Vio(*FPantalla, "the second launch did not end");
  FOtra = -1;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - inicio);
  RecordProperty("second_launch_ms", static_cast<int>(ms.count()));
  EXPECT_EQ(*estado, 0);
  EXPECT_TRUE(EsperaQue([&] { return Adelante(FPrincipal); }, 20s))
      << Vio(*FPantalla, "the first window was not brought forward");
  EXPECT_EQ(FPantalla->Busca(TituloSoloConsulta), 0u);
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

// A menu entry with StartupNotify=true starts the launch's feedback (a busy cursor, a task bar
// entry) under the DESKTOP_STARTUP_ID it gives; the launch that ends without a window of its
// own has its end told, once the first copy's window is forward.
TEST_F(VentanaUnica, ASecondLaunchsStartupFeedbackIsEnded) {
  Arranca(Bytes({}));
  EsperaPrincipal();
  // The desktop's side: the startup messages to the root window, as a launcher listens for them.
  Display* escucha = XOpenDisplay(FServidor->Nombre().c_str());
  ASSERT_NE(escucha, nullptr);
  XSelectInput(escucha, DefaultRootWindow(escucha), PropertyChangeMask);
  XSync(escucha, False);
  const Atom primero = XInternAtom(escucha, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom siguiente = XInternAtom(escucha, "_NET_STARTUP_INFO", False);

  const std::string id = "prueba-ostrel-42_TIME0";
  FOtra = FPrograma->ArrancaOtraCopia(FServidor->Nombre(), FSalida / "segunda.log", false,
                                      {"DESKTOP_STARTUP_ID=" + id});
  const auto estado = EsperaFin(FOtra, 20s);
  ASSERT_TRUE(estado) << Vio(*FPantalla, "the second launch did not end");
  FOtra = -1;
  EXPECT_EQ(*estado, 0);
  std::vector<std::string> mensajes;
  std::string parte;
  const bool terminado = EsperaQue(
      [&] {
        while (XPending(escucha)) {
          XEvent evento{};
          XNextEvent(escucha, &evento);
          if (evento.type != ClientMessage || evento.xclient.format != 8) continue;
          if (evento.xclient.message_type == primero)
            parte.clear();
          else if (evento.xclient.message_type != siguiente)
            continue;
          const char* datos = evento.xclient.data.b;
          const std::string trozo(datos, strnlen(datos, 20));
          parte += trozo;
          if (trozo.size() < 20) mensajes.push_back(std::exchange(parte, {}));
        }
        return std::find(mensajes.begin(), mensajes.end(), "remove: ID=" + id) != mensajes.end();
      },
      20s);
  XCloseDisplay(escucha);
  EXPECT_TRUE(terminado) << "the launch's feedback was never ended; messages: " << mensajes.size();
  TerminaConElBoton();
}

TEST_F(VentanaUnica, ACopyThatCrashedLeavesNothingInTheWayOfTheNext) {
  const std::string datos = Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Later")});
  Arranca(datos);
  EsperaPrincipal();
  FPrograma->Mata();
  // Its socket and its lock stay behind, as after any crash.
  int restos = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(FTemporal / "casa" / "ejecucion"))
    restos += entrada.path().filename().string().starts_with("ostrel-");
  EXPECT_EQ(restos, 2);
  EsperaQueSeCierre(TituloPrincipal);

  FPrograma->Arranca(FServidor->Nombre());
  FPrincipal = EsperaSinFoco(TituloPrincipal);  // its own window, not a read-only one
  EsperaPrincipal();
  FOtra = FPrograma->ArrancaOtraCopia(FServidor->Nombre(), FSalida / "segunda.log");
  const auto estado = EsperaFin(FOtra, 20s);
  ASSERT_TRUE(estado) << Vio(*FPantalla, "the second launch did not end");
  FOtra = -1;
  EXPECT_EQ(*estado, 0);
  EXPECT_EQ(FPantalla->Busca(TituloSoloConsulta), 0u);
  TerminaConElBoton();
}

TEST_F(VentanaUnica, AnotherUsersCopyOpensReadOnlyAndSaysSoInItsCaption) {
  const std::string datos = Bytes({Aviso(1, 6, 2027, 5, 0, 0, "Later")});
  Arranca(datos);
  EsperaPrincipal();
  FOtra = FPrograma->ArrancaOtraCopia(FServidor->Nombre(), FSalida / "otro-usuario.log", true);
  // Its box says so first, before its window shows.
  Espera(TituloCaja);
  FPantalla->Tecla(XK_Return);
  EsperaQueSeCierre(TituloCaja);
  EXPECT_TRUE(EsperaQue([&] { return FPantalla->Busca(TituloSoloConsulta) != 0; }, 20s))
      << Vio(*FPantalla, "no read-only caption");
  Termina(FOtra);
  FOtra = -1;
  // Its window (and its frame), over the first one's, goes only once the X server and the
  // window manager have seen it end, after its process has: until then it takes the user's
  // click on "Terminar".
  EsperaQueSeCierre(TituloSoloConsulta);
  ASSERT_TRUE(EsperaQue([&] { return FPantalla->Encima(FPrincipal); }, 20s))
      << Vio(*FPantalla, "the read-only window's place was not given back");
  TerminaConElBoton();
  EXPECT_EQ(Datos(), datos);
}

}  // namespace
}  // namespace ostrel::x11

/*
 * Runs an Xvfb server, and on request openbox, as child processes and keeps one Xlib connection to
 * the display. Xvfb must come first: its display name goes into openbox's environment, and the
 * connection is used to probe the window manager. Each start waits up to 20 seconds for signs of
 * readiness and throws when they do not come. The destructor closes the connection before it ends
 * the window manager and then the server.
 */
#include "servidor_x.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "proceso.h"

namespace ostrel::x11 {

namespace {

// Windows come and go while a case looks at them: a request on a window that has just gone
// is no fault of the case.
int IgnoraErrores(Display*, XErrorEvent*) { return 0; }

bool HayGestor(Display* conexion) {
  const Atom comprobacion = XInternAtom(conexion, "_NET_SUPPORTING_WM_CHECK", False);
  Atom tipo = None;
  int formato = 0;
  unsigned long cuantos = 0, resto = 0;
  unsigned char* datos = nullptr;
  // A missing property still returns Success, with a count of 0, so the count decides.
  const int estado =
      XGetWindowProperty(conexion, DefaultRootWindow(conexion), comprobacion, 0, 1, False,
                         XA_WINDOW, &tipo, &formato, &cuantos, &resto, &datos);
  const bool hay = estado == Success && cuantos == 1;
  if (datos) XFree(datos);
  return hay;
}

}  // namespace

TServidorX::TServidorX(int ancho, int alto, bool conGestor, const std::filesystem::path& carpeta) {
  // The handler holds for the whole process; Xlib's default one would exit it on the first error.
  XSetErrorHandler(IgnoraErrores);
  ArrancaXvfb(ancho, alto, carpeta);
  if (conGestor) ArrancaGestor(carpeta);
}

TServidorX::~TServidorX() {
  if (FConexion) XCloseDisplay(FConexion);
  Termina(FGestor);
  Termina(FXvfb);
}

// The connection goes first because Xlib exits the process when it finds one broken. FConexion and
// FXvfb are reset so that no stale value reaches the destructor; FGestor stays, so ConGestor()
// answers as before.
void TServidorX::Cae() {
  if (FConexion) XCloseDisplay(FConexion);
  FConexion = nullptr;
  if (FXvfb > 0) {
    kill(FXvfb, SIGKILL);
    waitpid(FXvfb, nullptr, 0);
  }
  FXvfb = -1;
}

void TServidorX::ArrancaXvfb(int ancho, int alto, const std::filesystem::path& carpeta) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  FXvfb = Lanza(
      {"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0",
       std::to_string(ancho) + "x" + std::to_string(alto) + "x24", "-nolisten", "tcp", "-noreset"},
      {"PATH=/usr/bin:/bin"}, carpeta / "xvfb.log", tubo[1]);
  // With the parent's write end closed, an Xvfb that dies gives end of file instead of a full
  // wait.
  close(tubo[1]);
  // Xvfb writes the display's number once it accepts connections.
  std::string numero;
  const bool listo = EsperaQue(
      [&] {
        // Takes at most one byte a call: "5\n" leaves numero as "5" and FNombre as ":5". End of
        // file also stops the wait, and an empty numero then counts as failure.
        pollfd espera{tubo[0], POLLIN, 0};
        if (poll(&espera, 1, 0) <= 0) return false;
        char c = 0;
        if (read(tubo[0], &c, 1) != 1) return true;
        if (c == '\n') return true;
        numero += c;
        return false;
      },
      20s);
  close(tubo[0]);
  if (!listo || numero.empty()) throw std::runtime_error("Xvfb did not start: see xvfb.log");
  FNombre = ":" + numero;
  FConexion = XOpenDisplay(FNombre.c_str());
  if (!FConexion) throw std::runtime_error("cannot open display " + FNombre);
}

void TServidorX::ArrancaGestor(const std::filesystem::path& carpeta) {
  const auto casa = carpeta / "casa-gestor";
  std::filesystem::create_directories(casa);
  // openbox runs the --startup command once it has started; windows mapped before that may
  // never be managed.
  const auto arrancado = carpeta / "openbox-arrancado";
  // A marker left in the same folder would end the wait below too early.
  std::filesystem::remove(arrancado);
  FGestor = Lanza({"openbox", "--sm-disable", "--startup", "touch " + arrancado.string()},
                  {"PATH=/usr/bin:/bin", "DISPLAY=" + FNombre, "HOME=" + casa.string(),
                   "XDG_CONFIG_HOME=" + (casa / "config").string(),
                   "XDG_CACHE_HOME=" + (casa / "cache").string(),
                   "XDG_DATA_HOME=" + (casa / "data").string(), "LANG=C.UTF-8"},
                  carpeta / "openbox.log");
  if (!EsperaQue([&] { return HayGestor(FConexion) && std::filesystem::exists(arrancado); }, 20s))
    throw std::runtime_error("openbox did not start: see openbox.log");
  // And it manages windows now: it frames one of ours.
  const Window raiz = DefaultRootWindow(FConexion);
  const Window sonda = XCreateSimpleWindow(FConexion, raiz, 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(FConexion, sonda);
  Window padre = 0;
  int estado = -1;
  const bool enmarcada = EsperaQue(
      [&] {
        // A new parent is not enough: IsViewable also needs the frame itself mapped.
        Window suRaiz = 0, *hijos = nullptr;
        unsigned cuantos = 0;
        XQueryTree(FConexion, sonda, &suRaiz, &padre, &hijos, &cuantos);
        if (hijos) XFree(hijos);
        XWindowAttributes atributos;
        if (XGetWindowAttributes(FConexion, sonda, &atributos)) estado = atributos.map_state;
        return padre != raiz && estado == IsViewable;
      },
      20s);
  XDestroyWindow(FConexion, sonda);
  // The destroy request is only queued until this sync makes the server carry it out.
  XSync(FConexion, False);
  if (!enmarcada)
    throw std::runtime_error("openbox never framed a window (parent " + std::to_string(padre) +
                             ", state " + std::to_string(estado) + "): see openbox.log");
}

}  // namespace ostrel::x11

/*
 * Drives and observes an X display over a single Xlib connection. Queries walk the window tree
 * from the root to find windows by title, or climb from a window towards the root to learn its
 * frame, focus or stacking. Input goes in as XTEST events, and the methods that send it end in an
 * XSync, so the server has taken the requests before they return. Bells and key presses wait in
 * the connection's event queue until a counter method drains it, and the totals only grow. The
 * constructor must succeed first, as it selects the bell events and checks for XTEST.
 */
#include "pantalla_x.h"

// After Qt: Xlib defines macros that clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <stdexcept>

namespace ostrel::x11 {

namespace {

// Only _NET_WM_NAME stored as UTF8_STRING counts: a window that has just the older WM_NAME gives
// an empty title. The 256 is in 32-bit units, so at most 1024 bytes are read.
std::string Titulo(Display* conexion, Window ventana) {
  const Atom nombre = XInternAtom(conexion, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(conexion, "UTF8_STRING", False);
  Atom tipo = None;
  int formato = 0;
  unsigned long cuantos = 0, resto = 0;
  unsigned char* datos = nullptr;
  std::string titulo;
  if (XGetWindowProperty(conexion, ventana, nombre, 0, 256, False, utf8, &tipo, &formato, &cuantos,
                         &resto, &datos) == Success &&
      datos && formato == 8)
    titulo.assign(reinterpret_cast<char*>(datos), cuantos);
  // Freed outside the condition because Xlib can hand back a buffer even when the type or format
  // is not the one wanted.
  if (datos) XFree(datos);
  return titulo;
}

// IsViewable asks more than being mapped: every ancestor must be mapped too, so a client inside an
// unmapped frame is not visible.
bool Visible(Display* conexion, Window ventana) {
  XWindowAttributes atributos;
  return XGetWindowAttributes(conexion, ventana, &atributos) && atributos.map_state == IsViewable;
}

// A pop-up (a menu) places itself, past any window manager.
bool Emergente(Display* conexion, Window ventana) {
  XWindowAttributes atributos;
  return XGetWindowAttributes(conexion, ventana, &atributos) && atributos.override_redirect;
}

// Visits the shown windows that carry a title: the children of the root and, under a window
// manager, the clients inside its frames.
void RecorreVentanas(Display* conexion, Window ventana, int profundidad,
                     const std::function<void(Window, const std::string&)>& visita) {
  // A titled window is reported and not entered; an untitled one is taken for a frame and searched
  // while depth remains. Starting with 3 from the root, the walk sees the root's children, their
  // children at 2 and the next level at 1, where it stops.
  Window raiz = 0, padre = 0, *hijos = nullptr;
  unsigned cuantos = 0;
  if (!XQueryTree(conexion, ventana, &raiz, &padre, &hijos, &cuantos)) return;
  for (unsigned i = 0; i < cuantos; ++i) {
    if (!Visible(conexion, hijos[i]) || Emergente(conexion, hijos[i])) continue;
    const std::string titulo = Titulo(conexion, hijos[i]);
    if (!titulo.empty())
      visita(hijos[i], titulo);
    else if (profundidad > 1)
      RecorreVentanas(conexion, hijos[i], profundidad - 1, visita);
  }
  if (hijos) XFree(hijos);
}

}  // namespace

TPantallaX::TPantallaX(Display* conexion) : FConexion(conexion) {
  int opcode = 0, error = 0, mayor = XkbMajorVersion, menor = XkbMinorVersion;
  // The version arguments go in as the version compiled against and come out as the server's.
  // FEventoXkb receives the event code the server assigned to XKB, which AtiendeEventos needs to
  // recognise a bell.
  if (!XkbQueryExtension(FConexion, &opcode, &FEventoXkb, &error, &mayor, &menor))
    throw std::runtime_error("the X server has no XKB");
  // Beeps rung before this selection are never counted.
  XkbSelectEvents(FConexion, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  int evento = 0, version = 0;
  if (!XTestQueryExtension(FConexion, &evento, &error, &version, &menor))
    throw std::runtime_error("the X server has no XTEST");
  // Without this the selection could still sit in the output buffer while the program under test
  // already beeps.
  XSync(FConexion, False);
}

Window TPantallaX::Busca(const std::string& titulo) const {
  Window hallada = 0;
  RecorreVentanas(FConexion, DefaultRootWindow(FConexion), 3,
                  [&](Window ventana, const std::string& suyo) {
                    // No early exit: with equal titles the last one visited wins, which among
                    // siblings is the one stacked highest, since the server lists children bottom
                    // first.
                    if (suyo == titulo) hallada = ventana;
                  });
  return hallada;
}

TVentana TPantallaX::BuscaMenu() const {
  Window raiz = 0, padre = 0, *hijos = nullptr;
  unsigned cuantos = 0;
  TVentana hallado = 0;
  if (!XQueryTree(FConexion, DefaultRootWindow(FConexion), &raiz, &padre, &hijos, &cuantos))
    return 0;
  // A menu has to be shown, bypass the window manager, lie wholly on the screen and be more than
  // 20 pixels high. With a submenu open, the one stacked highest is returned.
  for (unsigned i = 0; i < cuantos; ++i)
    if (Visible(FConexion, hijos[i]) && Emergente(FConexion, hijos[i]) &&
        Raiz().contains(Cliente(hijos[i])) && Cliente(hijos[i]).height() > 20)
      hallado = hijos[i];  // not the window manager's own hidden helpers
  if (hijos) XFree(hijos);
  return hallado;
}

std::string TPantallaX::Titulos() const {
  std::string titulos;
  RecorreVentanas(FConexion, DefaultRootWindow(FConexion), 3,
                  [&](Window, const std::string& titulo) {
                    // Titles A and B give "A", "B", quotes included, so blanks at the ends of a
                    // title show in a failure message.
                    titulos += (titulos.empty() ? "\"" : ", \"") + titulo + "\"";
                  });
  return titulos.empty() ? "no window" : titulos;
}

QRect TPantallaX::Cliente(Window ventana) const {
  XWindowAttributes atributos;
  if (!XGetWindowAttributes(FConexion, ventana, &atributos)) return {};
  int x = 0, y = 0;
  Window hijo = 0;
  // The attributes' own x and y are relative to the parent, which under a window manager may be a
  // frame, so the window's corner is translated to root coordinates instead.
  XTranslateCoordinates(FConexion, ventana, DefaultRootWindow(FConexion), 0, 0, &x, &y, &hijo);
  return {x, y, atributos.width, atributos.height};
}

QRect TPantallaX::Marco(Window ventana) const {
  const Window raizPantalla = DefaultRootWindow(FConexion);
  // Climbs until the parent is the root: that window is the frame, or the window itself when
  // nothing has reparented it.
  for (;;) {
    Window raiz = 0, padre = 0, *hijos = nullptr;
    unsigned cuantos = 0;
    if (!XQueryTree(FConexion, ventana, &raiz, &padre, &hijos, &cuantos)) return {};
    if (hijos) XFree(hijos);
    if (padre == raizPantalla) break;
    ventana = padre;
  }
  XWindowAttributes atributos;
  if (!XGetWindowAttributes(FConexion, ventana, &atributos)) return {};
  // X gives the position of the border's outer corner but a size without the border: 100 wide with
  // a border of 2 occupies 104.
  const int borde = atributos.border_width;
  return {atributos.x, atributos.y, atributos.width + 2 * borde, atributos.height + 2 * borde};
}

QRect TPantallaX::Raiz() const {
  const Screen* pantalla = DefaultScreenOfDisplay(FConexion);
  return {0, 0, pantalla->width, pantalla->height};
}

Window TPantallaX::Foco() const {
  Window foco = 0;
  int vuelta = 0;
  XGetInputFocus(FConexion, &foco, &vuelta);
  // PointerRoot and None are special values, not windows, and must not reach XQueryTree as if they
  // were.
  if (foco == PointerRoot || foco == None || foco == DefaultRootWindow(FConexion)) return 0;
  return foco;
}

bool TPantallaX::TieneFoco(TVentana ventana) const {
  const Window foco = Foco();
  if (foco == 0) return false;
  // The focus may sit on the window, on a child of it, or on the frame around it.
  auto desciende = [&](Window hija, Window antecesora) {
    // The root ends the climb before it is compared, so it never counts as a common ancestor; a
    // mere sibling of the focused window does not match either.
    for (Window w = hija; w != 0 && w != DefaultRootWindow(FConexion);) {
      if (w == antecesora) return true;
      Window raiz = 0, padre = 0, *hijos = nullptr;
      unsigned cuantos = 0;
      if (!XQueryTree(FConexion, w, &raiz, &padre, &hijos, &cuantos)) return false;
      if (hijos) XFree(hijos);
      w = padre;
    }
    return false;
  };
  return desciende(foco, ventana) || desciende(ventana, foco);
}

bool TPantallaX::PideAtencion(TVentana ventana) const {
  const Atom estado = XInternAtom(FConexion, "_NET_WM_STATE", False);
  const Atom atencion = XInternAtom(FConexion, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
  Atom tipo = None;
  int formato = 0;
  unsigned long cuantos = 0, resto = 0;
  unsigned char* datos = nullptr;
  bool pide = false;
  if (XGetWindowProperty(FConexion, ventana, estado, 0, 64, False, XA_ATOM, &tipo, &formato,
                         &cuantos, &resto, &datos) == Success &&
      datos && formato == 32) {
    // Xlib delivers format 32 items as longs, even where a long has 64 bits, so the buffer is read
    // as Atom and not as a 32-bit type.
    const auto* atomos = reinterpret_cast<const Atom*>(datos);
    for (unsigned long i = 0; i < cuantos; ++i) pide = pide || atomos[i] == atencion;
  }
  if (datos) XFree(datos);
  return pide;
}

bool TPantallaX::Encima(TVentana ventana) const {
  const Window raiz = DefaultRootWindow(FConexion);
  Window suRaiz = 0, padre = 0, *hijos = nullptr;
  unsigned cuantos = 0;
  if (!XQueryTree(FConexion, raiz, &suRaiz, &padre, &hijos, &cuantos)) return false;
  // The root's children come bottom first; the window's own top-level is it or its frame.
  Window arriba = 0;
  // The last match is the topmost. Pop-ups are left out, so an open menu does not make its window
  // count as covered.
  for (unsigned i = 0; i < cuantos; ++i)
    if (Visible(FConexion, hijos[i]) && !Emergente(FConexion, hijos[i])) arriba = hijos[i];
  if (hijos) XFree(hijos);
  for (Window w = ventana; w != 0 && w != raiz;) {
    if (w == arriba) return true;
    Window r = 0, p = 0, *h = nullptr;
    unsigned n = 0;
    if (!XQueryTree(FConexion, w, &r, &p, &h, &n)) return false;
    if (h) XFree(h);
    w = p;
  }
  return false;
}

TVentana TPantallaX::TransitoriaDe(TVentana ventana) const {
  Window duena = 0;
  if (!XGetTransientForHint(FConexion, ventana, &duena)) return 0;
  return duena;
}

QImage TPantallaX::Captura() const {
  const QRect raiz = Raiz();
  // An image of the root includes the windows shown on it, so this is the screen as a user sees
  // it.
  XImage* imagen =
      XGetImage(FConexion, DefaultRootWindow(FConexion), 0, 0, static_cast<unsigned>(raiz.width()),
                static_cast<unsigned>(raiz.height()), AllPlanes, ZPixmap);
  if (!imagen) return {};
  QImage copia(raiz.width(), raiz.height(), QImage::Format_RGB32);
  // The pixel's top byte carries no colour, so it is forced to opaque.
  for (int y = 0; y < raiz.height(); ++y)
    for (int x = 0; x < raiz.width(); ++x)
      copia.setPixel(x, y, static_cast<QRgb>(XGetPixel(imagen, x, y)) | 0xff000000u);
  XDestroyImage(imagen);
  return copia;
}

void TPantallaX::AtiendeEventos() {
  // The round trip brings in the events the server has already generated; the loop then takes only
  // what is queued and never blocks.
  XSync(FConexion, False);
  while (XPending(FConexion)) {
    XEvent evento;
    XNextEvent(FConexion, &evento);
    // All XKB events share one event code, so the subtype must be checked as well.
    if (evento.type == FEventoXkb &&
        reinterpret_cast<XkbEvent*>(&evento)->any.xkb_type == XkbBellNotify)
      ++FPitidos;
    // Key presses arrive only for windows on which this connection selected them, as
    // AbreOtraVentana does.
    if (evento.type == KeyPress) ++FTeclas[evento.xkey.window];
  }
}

int TPantallaX::Pitidos() {
  AtiendeEventos();
  return FPitidos;
}

int TPantallaX::TeclasEn(TVentana ventana) {
  AtiendeEventos();
  return FTeclas[ventana];
}

std::string TPantallaX::Estado() {
  const Window raiz = DefaultRootWindow(FConexion);
  // The only way to learn whether another client holds the pointer or keyboard is to try to grab
  // it. A grab that succeeds is released at once, or it would keep input from the program under
  // test.
  const int raton = XGrabPointer(FConexion, raiz, False, 0, GrabModeAsync, GrabModeAsync, None,
                                 None, CurrentTime);
  if (raton == GrabSuccess) XUngrabPointer(FConexion, CurrentTime);
  const int teclado =
      XGrabKeyboard(FConexion, raiz, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (teclado == GrabSuccess) XUngrabKeyboard(FConexion, CurrentTime);
  XSync(FConexion, False);
  auto agarre = [](int estado) {
    return estado == GrabSuccess ? "free" : estado == GrabFrozen ? "frozen" : "grabbed";
  };
  const Window foco = Foco();
  return std::string("pointer ") + agarre(raton) + ", keyboard " + agarre(teclado) + ", pop-up " +
         (BuscaMenu() ? "shown" : "none") + ", focus on " +
         (foco ? "window " + std::to_string(foco) : std::string("no window"));
}

void TPantallaX::Mueve(QPoint punto) {
  XTestFakeMotionEvent(FConexion, -1, punto.x(), punto.y(), CurrentTime);
  XSync(FConexion, False);
}

void TPantallaX::Clic(QPoint punto, unsigned boton) {
  Mueve(punto);
  XTestFakeButtonEvent(FConexion, boton, True, CurrentTime);
  XTestFakeButtonEvent(FConexion, boton, False, CurrentTime);
  XSync(FConexion, False);
  // A window manager may hold the click in a grab of its own before it lets the window have
  // it, while keys go on: wait until the pointer is free again, so the click comes first.
  const bool libre = EsperaQue(
      [&] {
        const int agarre = XGrabPointer(FConexion, DefaultRootWindow(FConexion), False, 0,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        // Our own probing grab must go before the next input, which it would otherwise swallow.
        if (agarre == GrabSuccess) XUngrabPointer(FConexion, CurrentTime);
        XSync(FConexion, False);
        // A right click opens a menu, which holds the pointer: then it is enough that the
        // pointer is no longer frozen.
        return agarre == GrabSuccess || (boton != 1 && agarre != GrabFrozen);
      },
      20s);
  if (!libre) throw std::runtime_error("the pointer stayed grabbed after a click");
}

void TPantallaX::Pulsa(KeySym tecla, bool abajo) {
  // This finds the key but not the modifiers it needs: "A" and "a" give the same key, so the
  // caller must hold Shift.
  const KeyCode codigo = XKeysymToKeycode(FConexion, tecla);
  if (codigo == 0) throw std::runtime_error("no key gives keysym " + std::to_string(tecla));
  XTestFakeKeyEvent(FConexion, codigo, abajo, CurrentTime);
}

void TPantallaX::Tecla(KeySym tecla, std::vector<KeySym> modificadores) {
  for (KeySym m : modificadores) Pulsa(m, true);
  Pulsa(tecla, true);
  Pulsa(tecla, false);
  // Released in reverse order, as nested presses, so no modifier stays down for the next key.
  for (auto m = modificadores.rbegin(); m != modificadores.rend(); ++m) Pulsa(*m, false);
  XSync(FConexion, False);
}

void TPantallaX::Escribe(const std::string& ascii) {
  for (char c : ascii) {
    // For printable ASCII the keysym equals the character code, so 'A' is 0x41. Shift is added for
    // A to Z only: other characters must be ones the keyboard layout gives unshifted.
    const KeySym tecla = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
    const bool mayuscula = c >= 'A' && c <= 'Z';
    Tecla(tecla, mayuscula ? std::vector<KeySym>{XK_Shift_L} : std::vector<KeySym>{});
  }
}

void TPantallaX::PideCierre(Window ventana) {
  // The same message a window manager sends for its close box: the program is asked to close and
  // may answer with a question, instead of losing its connection.
  XEvent evento{};
  evento.xclient.type = ClientMessage;
  evento.xclient.window = ventana;
  evento.xclient.message_type = XInternAtom(FConexion, "WM_PROTOCOLS", False);
  evento.xclient.format = 32;
  evento.xclient.data.l[0] = static_cast<long>(XInternAtom(FConexion, "WM_DELETE_WINDOW", False));
  evento.xclient.data.l[1] = CurrentTime;
  XSendEvent(FConexion, ventana, False, NoEventMask, &evento);
  XSync(FConexion, False);
}

void TPantallaX::PoneRecursos(const std::string& recursos) {
  // Replaces the whole resource string. Xlib reads it when a connection opens, so it belongs
  // before the program's start.
  XChangeProperty(FConexion, DefaultRootWindow(FConexion), XA_RESOURCE_MANAGER, XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(recursos.data()),
                  static_cast<int>(recursos.size()));
  XSync(FConexion, False);
}

TVentana TPantallaX::AbreOtraVentana(const std::string& titulo, QRect donde, bool conFoco) {
  const Window ventana = XCreateSimpleWindow(FConexion, DefaultRootWindow(FConexion), donde.x(),
                                             donde.y(), static_cast<unsigned>(donde.width()),
                                             static_cast<unsigned>(donde.height()), 0, 0, 0);
  XChangeProperty(FConexion, ventana, XInternAtom(FConexion, "_NET_WM_NAME", False),
                  XInternAtom(FConexion, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(titulo.data()),
                  static_cast<int>(titulo.size()));
  XWMHints pistas{};
  pistas.flags = InputHint;
  pistas.input = True;
  XSetWMHints(FConexion, ventana, &pistas);
  // Selected before the window is mapped, so no key is missed once it can have the focus.
  XSelectInput(FConexion, ventana, KeyPressMask);
  XMapRaised(FConexion, ventana);
  XSync(FConexion, False);
  // A window manager may intercept the map request and show the window later, and X refuses the
  // focus to a window that is not viewable.
  EsperaQue([&] { return Visible(FConexion, ventana); }, 20s);
  if (conFoco) DaFoco(ventana);
  return ventana;
}

void TPantallaX::DaFoco(TVentana ventana) {
  // If this window goes away, the focus passes to its closest viewable ancestor.
  XSetInputFocus(FConexion, ventana, RevertToParent, CurrentTime);
  XSync(FConexion, False);
}

}  // namespace ostrel::x11

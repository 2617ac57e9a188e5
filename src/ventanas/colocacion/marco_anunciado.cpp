/*
 * Learns a window's frame margins from the X11 window manager before the window is shown.
 * MarcoAnunciado first checks through Ofrecido that the root window lists the request, then sends
 * it and polls the window's own property until four values arrive or the time runs out. Built
 * without OSTREL_MARCO_X11, it answers nothing at once.
 */
#include "marco_anunciado.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(OSTREL_MARCO_X11)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace ostrel {

#if defined(OSTREL_MARCO_X11)
namespace {

// xcb allocates replies with malloc, so free releases them; a failed request's null reply is
// simply an empty pointer.
template <class T>
using TRespuesta = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atomo(xcb_connection_t* conexion, const char* nombre) {
  const TRespuesta<xcb_intern_atom_reply_t> respuesta(
      xcb_intern_atom_reply(
          conexion,
          xcb_intern_atom(conexion, 0, static_cast<std::uint16_t>(std::strlen(nombre)), nombre),
          nullptr),
      &std::free);
  return respuesta ? respuesta->atom : xcb_atom_t{XCB_ATOM_NONE};
}

TRespuesta<xcb_get_property_reply_t> Propiedad(xcb_connection_t* conexion, xcb_window_t ventana,
                                               xcb_atom_t nombre, std::uint32_t largo) {
  // xcb counts the length in 32-bit units: the 4 that MarcoAnunciado passes asks for 16 bytes.
  return {xcb_get_property_reply(
              conexion, xcb_get_property(conexion, 0, ventana, nombre, XCB_ATOM_CARDINAL, 0, largo),
              nullptr),
          &std::free};
}

bool Ofrecido(xcb_connection_t* conexion, xcb_window_t raiz, xcb_atom_t pedido) {
  const xcb_atom_t soportados = Atomo(conexion, "_NET_SUPPORTED");
  const TRespuesta<xcb_get_property_reply_t> lista(
      xcb_get_property_reply(
          conexion, xcb_get_property(conexion, 0, raiz, soportados, XCB_ATOM_ATOM, 0, 4096),
          nullptr),
      &std::free);
  // A property that is not set comes back as a reply of format 0, not as null.
  if (!lista || lista->format != 32) return false;
  const auto* atomos = static_cast<const xcb_atom_t*>(xcb_get_property_value(lista.get()));
  const int cuantos = xcb_get_property_value_length(lista.get()) / 4;
  return std::find(atomos, atomos + cuantos, pedido) != atomos + cuantos;
}

}  // namespace

std::optional<QMargins> MarcoAnunciado(QWidget& ventana) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* conexion = x11->connection();
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(conexion)).data->root;
  const xcb_atom_t pedido = Atomo(conexion, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extensiones = Atomo(conexion, "_NET_FRAME_EXTENTS");
  // Asking a manager that does not list the request would hold up the window for the whole wait
  // below.
  if (pedido == XCB_ATOM_NONE || !Ofrecido(conexion, raiz, pedido)) return std::nullopt;

  // winId() creates the native window if there is none yet, so the request has a window to name.
  const auto propia = static_cast<xcb_window_t>(ventana.winId());
  xcb_client_message_event_t mensaje{};
  mensaje.response_type = XCB_CLIENT_MESSAGE;
  mensaje.format = 32;
  mensaje.window = propia;
  mensaje.type = pedido;
  xcb_send_event(conexion, 0, raiz,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&mensaje));
  xcb_flush(conexion);

  // The manager answers at once; one that does not is not waited for long.
  const QDeadlineTimer plazo(300);
  do {
    const TRespuesta<xcb_get_property_reply_t> marco = Propiedad(conexion, propia, extensiones, 4);
    // Until the manager has set all four 32-bit values, this fails and the loop reads again.
    if (marco && marco->format == 32 && xcb_get_property_value_length(marco.get()) == 16) {
      const auto* lados = static_cast<const std::uint32_t*>(xcb_get_property_value(marco.get()));
      const qreal escala = ventana.devicePixelRatioF();
      const auto logico = [escala](std::uint32_t lado) {
        return qRound(static_cast<qreal>(lado) / escala);
      };
      // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
      // bottom: 3, 3, 30, 6 at scale 1.5 become margins 2, 20, 2, 4.
      return QMargins(logico(lados[0]), logico(lados[2]), logico(lados[1]), logico(lados[3]));
    }
    QThread::msleep(2);
  } while (!plazo.hasExpired());
  return std::nullopt;
}

#else

std::optional<QMargins> MarcoAnunciado(QWidget&) { return std::nullopt; }

#endif

}  // namespace ostrel

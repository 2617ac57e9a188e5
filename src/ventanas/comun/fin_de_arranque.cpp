/*
 * Tells an X11 desktop that a launch is over by broadcasting a startup-notification "remove"
 * message to the root window. TerminaArranque does nothing without an X connection, an id or both
 * message atoms, and nothing when built without OSTREL_MARCO_X11.
 */
#include "fin_de_arranque.h"

#include <QWidget>

#if defined(OSTREL_MARCO_X11)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace ostrel {

#if defined(OSTREL_MARCO_X11)
namespace {

xcb_atom_t Atomo(xcb_connection_t* conexion, const char* nombre) {
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> respuesta(
      xcb_intern_atom_reply(
          conexion,
          xcb_intern_atom(conexion, 0, static_cast<std::uint16_t>(std::strlen(nombre)), nombre),
          nullptr),
      &std::free);
  return respuesta ? respuesta->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

void TerminaArranque(QWidget& ventana, const QByteArray& id) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection() || id.isEmpty()) return;
  xcb_connection_t* conexion = x11->connection();
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(conexion)).data->root;
  const xcb_atom_t primero = Atomo(conexion, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t siguiente = Atomo(conexion, "_NET_STARTUP_INFO");
  if (primero == XCB_ATOM_NONE || siguiente == XCB_ATOM_NONE) return;
  // The id has no spaces, quotes nor backslashes (the caller checks it): it needs no quoting.
  // The message goes out in pieces of 20 bytes, its closing NUL included.
  const QByteArray texto = QByteArrayLiteral("remove: ID=") + id + '\0';
  for (qsizetype desde = 0; desde < texto.size(); desde += 20) {
    // Zeroed for each piece, so the unused bytes of a short last piece are NULs.
    xcb_client_message_event_t mensaje{};
    mensaje.response_type = XCB_CLIENT_MESSAGE;
    mensaje.format = 8;
    mensaje.window = static_cast<xcb_window_t>(ventana.winId());
    // The first piece has its own type, which marks where a message starts; the rest continue it
    // under the same window id, so their order matters.
    mensaje.type = desde == 0 ? primero : siguiente;
    // An id of 20 characters makes 11 + 20 + 1 = 32 bytes: one piece of 20 and a last one of 12.
    const qsizetype largo = std::min<qsizetype>(20, texto.size() - desde);
    std::memcpy(mensaje.data.data8, texto.constData() + desde, static_cast<std::size_t>(largo));
    xcb_send_event(conexion, 0, raiz, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&mensaje));
  }
  xcb_flush(conexion);
}

#else

void TerminaArranque(QWidget&, const QByteArray&) {}

#endif

}  // namespace ostrel

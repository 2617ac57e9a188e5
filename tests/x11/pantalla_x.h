#pragma once
// What a case sees and does on its X server: windows by title, screenshots, the bell, and
// pointer and keys through XTEST (the server takes them as a person's).

#include <QImage>
#include <QRect>
#include <map>
#include <string>
#include <vector>

#include "proceso.h"

typedef struct _XDisplay Display;

namespace ostrel::x11 {

// An X window id and a keysym, without Xlib's macros, which clash with Qt's names.
using TVentana = unsigned long;
using TTecla = unsigned long;

class TPantallaX {
 public:
  explicit TPantallaX(Display* conexion);

  // A shown window with that title, or 0.
  TVentana Busca(const std::string& titulo) const;
  // A shown pop-up menu, or 0. Windows searched by title are never pop-ups.
  TVentana BuscaMenu() const;
  // The titles of every shown window, for a case that did not find what it waited for.
  std::string Titulos() const;
  // The client area of `ventana` and its outer frame (the same without a window manager),
  // in screen coordinates.
  QRect Cliente(TVentana ventana) const;
  QRect Marco(TVentana ventana) const;
  QRect Raiz() const;
  // The window that has the keyboard focus; 0 when no window has it (a bare server starts
  // with the focus following the pointer, which Qt does not take as being focused).
  TVentana Foco() const;
  bool TieneFoco(TVentana ventana) const;
  // The window carries the window manager's mark of a window that wants the user's attention.
  bool PideAtencion(TVentana ventana) const;
  // The window (or the frame around it) is the top one of the shown windows, pop-ups aside.
  bool Encima(TVentana ventana) const;
  // The window `ventana` says it belongs to (WM_TRANSIENT_FOR), or 0.
  TVentana TransitoriaDe(TVentana ventana) const;

  QImage Captura() const;
  // Who holds the pointer and the keyboard, and where the focus is: for a failure's message.
  // Probing takes both grabs for a moment, so only a case that has failed asks.
  std::string Estado();

  // Bell requests seen since this object was created.
  int Pitidos();
  // Keys pressed in a window opened by AbreOtraVentana.
  int TeclasEn(TVentana ventana);

  void Mueve(QPoint punto);
  void Clic(QPoint punto, unsigned boton = 1);
  // Presses and releases `tecla` with `modificadores` held; every key is released before this
  // returns, so no key stays down when the press closes a window.
  void Tecla(TTecla tecla, std::vector<TTecla> modificadores = {});
  void Escribe(const std::string& ascii);
  // Asks the window to close as a window manager's close box does.
  void PideCierre(TVentana ventana);
  // The server's resources, as a desktop sets them for its programs ("Xft.dpi:\t144").
  void PoneRecursos(const std::string& recursos);

  // Another program's window with that title over `donde`: the window the user has gone to.
  // `conFoco`: given the focus as a click would (a window manager gives it by itself).
  TVentana AbreOtraVentana(const std::string& titulo, QRect donde, bool conFoco);
  // Gives a window the focus as a click would on a server without a window manager.
  void DaFoco(TVentana ventana);

 private:
  void Pulsa(TTecla tecla, bool abajo);
  void AtiendeEventos();

  Display* FConexion;
  int FEventoXkb = 0;
  int FPitidos = 0;
  std::map<TVentana, int> FTeclas;
};

}  // namespace ostrel::x11

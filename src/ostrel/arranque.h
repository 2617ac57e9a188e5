#pragma once
// The program's whole start: fonts, scale, the application, the data file, the one-window
// check, the main window built with every row; and, once that window's first frame is on the
// screen, what the frame did not need (the socket later launches meet this copy at). The
// program's entry and the start-up benchmark both go
// through it, so that a figure always measures every step.

#include <QApplication>
#include <memory>

#include "ventanas/comun/ventana_unica.h"
#include "ventanas/principal/frm_prg_ostrel.h"

namespace ostrel {

class TArranque {
 public:
  // `argc` is the entry's own: the application keeps a reference to it.
  TArranque(int& argc, char** argv);
  ~TArranque();
  TArranque(const TArranque&) = delete;
  TArranque& operator=(const TArranque&) = delete;

  // The main window; none when another copy of this user's list came forward in its place.
  TfrmPrgOstrel* Ventana() { return FVentana.get(); }

  // Shows the window and runs the loop. Returns the program's exit status.
  int Ejecuta();

 private:
  // Before Qt starts: the windows' fonts, the desktop's scale, and the launch's token (Qt's X11
  // platform takes the startup id from the environment).
  struct TAntesDeQt {
    TAntesDeQt();
    QByteArray Testigo;
  };
  void TrasElPrimerFotograma();

  TAntesDeQt FAntesDeQt;
  QApplication FAplicacion;
  std::unique_ptr<TVentanaUnica> FVentanaUnica;
  std::unique_ptr<TfrmPrgOstrel> FVentana;
};

}  // namespace ostrel

#pragma once
// The main window: the notice grid, the total line, "Insertar Aviso..." and "Terminar".
// Creating it does the whole start-up of the list it is given: store, load, one row per notice,
// total. Which data file that is, and what today is, the program's entry decides.

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "avisos/aviso.h"
#include "avisos/lista_avisos.h"
#include "avisos/perdidos.h"
#include "avisos/reloj.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace ostrel {

class TRejillaAvisos;

class TfrmPrgOstrel : public QWidget {
  Q_OBJECT

 public:
  // ficheroDatos: the data file to show and save; reloj: today's date, read at each use.
  TfrmPrgOstrel(const std::filesystem::path& ficheroDatos, TReloj reloj, QWidget* parent = nullptr);
  ~TfrmPrgOstrel() override;

  // The list the window shows: store, rows, data file, clock. It decides; the window paints.
  TListaAvisos& Lista() { return FLista; }
  const TObjAvisos& Avisos() const { return FLista.Avisos(); }  // row i shows slot i
  const TRejilla& Rejilla() const { return FLista.Rejilla(); }  // what gridAvisos paints
  void MuestraTotal();                                          // "TOTAL: n avisos." from the store
  std::uint16_t CuentaEnLimite() const;                         // rows marked MarcaEnLimite
  // The session ending (logoff, shutdown) or the system asking the program to end: the list is
  // saved as "Terminar" saves it, and no box is shown that nobody could answer.
  void AtiendeFinDeSesion();

 public slots:
  void btnInsertarClick();
  void popModificarClick();
  void popBorrarClick();
  // The current row's due occurrence: done, or not again until tomorrow.
  void popHechoClick();
  void popMananaClick();
  // Notices from an iCalendar file the user picks, added as accepted changes.
  void popImportarIcsClick();
  void btnTerminarClick();
  void btnSobreProgClick();
  void gridAvisosMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint punto);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  // The application coming back to the foreground (after a sleep, say) looks for a new day.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Its controls, each with its name as object name.
  TRejillaAvisos* gridAvisos;
  QPushButton* btnSobreProg;
  QLabel* lblTotalAvisos;
  QPushButton* btnInsertar;
  QPushButton* btnTerminar;
  QMenu* PopupMenu;
  QAction* popInsertar;
  QAction* popBorrar;
  QAction* popModificar;
  QAction* popHecho;
  QAction* popManana;
  QAction* popImportarIcs;
  QTimer* tmrNuevoDia;  // looks for a new day every minute

  void CreaControles();
  void FormCreate(const std::filesystem::path& ficheroDatos);
  void FormPaint();
  void AvisaEnLimite(bool conEnLimite = true, bool puedeEsperar = false);
  void MuestraCajasAlerta(bool conEnLimite);
  void CompruebaNuevoDia();
  bool PreguntaGuardar();
  bool Guarda();
  void OfreceRecuperacion(std::uint16_t avisos);
  void GuardaSinPreguntar();
  void MarcaFila(TClaseMarca clase);
  void MarcaAlerta(TClaseMarca clase);

  TListaAvisos FLista;
  bool FAlertaPedida = false;      // the due alert belongs to the first paint only
  TPerdidos FPerdidos;             // missed since the list was last judged: told once, after it
  bool FCajasEnEspera = false;     // a new day's boxes wait for the user's coming back
  bool FEnLimiteEnEspera = false;  // and the due box is one of them
  bool FTerminando = false;        // "Terminar" closes without asking
  bool FSesionTerminada = false;   // the session or the system ends the program: no questions
};

}  // namespace ostrel

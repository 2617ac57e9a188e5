#pragma once
// The main window: the notice grid, the total line, "Insertar Aviso..." and "Terminar".
// Creating it does the whole start-up: data file path, store, load, one row per notice, total.

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "avisos/aviso.h"
#include "avisos/fecha.h"
#include "avisos/obj_avisos.h"
#include "avisos/rejilla.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ostrel {

class TRejillaAvisos;

class TfrmPrgOstrel : public QWidget {
  Q_OBJECT

 public:
  // programa: the executable's full path (the data file lies beside it); hoy: today's date.
  TfrmPrgOstrel(std::filesystem::path programa, TFecha hoy, QWidget* parent = nullptr);
  ~TfrmPrgOstrel() override;

  TRejillaAvisos* gridAvisos;
  QPushButton* btnSobreProg;
  QLabel* lblTotalAvisos;
  QPushButton* btnInsertar;
  QPushButton* btnTerminar;
  QMenu* PopupMenu;
  QAction* popInsertar;
  QAction* popBorrar;
  QAction* popModificar;

  // For the commands:
  std::uint16_t Capacidad() const { return FCapacidad; }                       // FCapacidad, 150
  const std::filesystem::path& FicheroDatos() const { return FFicheroDatos; }  // FFicheroDatos
  TObjAvisos& Avisos() { return *FAvisos; }  // the store; row i shows slot i
  TRejilla& Rejilla() { return FRejilla; }   // the grid model gridAvisos paints
  TFecha Hoy() const { return FHoy; }        // the date rows are judged against
  void AnadeFila(TAviso& aviso);             // appends its row, may roll it forward
  void BorraFila(int r);                     // removes grid row r (1..RowCount-1)
  void MuestraTotal();                       // "TOTAL: n avisos." from the store
  std::uint16_t CuentaEnLimite() const;      // rows marked MarcaEnLimite
  void ActualizaRejilla();                   // gridAvisos shows the model again

 public slots:
  void btnInsertarClick();
  void popModificarClick();
  void popBorrarClick();
  void btnTerminarClick();
  void btnSobreProgClick();
  void gridAvisosMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint punto);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void CreaControles();
  void FormCreate(const std::filesystem::path& programa);
  void FormPaint();
  void AvisaEnLimite();
  bool PreguntaGuardar();
  bool ListaBloqueada();  // after a failed load: says so and refuses the change

  TRejilla FRejilla;
  TFecha FHoy;
  std::uint16_t FCapacidad = 0;
  std::filesystem::path FFicheroDatos;
  std::unique_ptr<TObjAvisos> FAvisos;
  bool FAlertaPedida = false;  // the due alert belongs to the first paint only
  bool FTerminando = false;    // "Terminar" closes without asking
};

}  // namespace ostrel

#pragma once
// The modal dialog "Aviso" in which one new notice is entered, or "Modificar aviso" in which one
// is changed. It validates nothing; after "Aceptar" it turns what its controls hold into the
// notice.

#include <QDialog>

#include "avisos/aviso.h"
#include "avisos/reloj.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ostrel {

class TCalendario;
class TCampoNumero;
class TListaDesplegable;

class TfrmAvisos : public QDialog {
  Q_OBJECT

 public:
  // For a new notice: the calendar opens on the clock's today.
  TfrmAvisos(const TReloj& reloj, QWidget* propietario);
  // For changing a notice: its controls hold the notice as its row shows it (the date as it is
  // judged; a date that cannot be read leaves today). The fields keep their ranges.
  TfrmAvisos(const TReloj& reloj, const TAviso& aviso, QWidget* propietario);

  // The notice the controls hold: the calendar's day, the month list's month (0 when none is
  // selected), the year field, and the rest field by field; the text cut to 100 characters.
  TAviso Aviso() const;

  void FormCreate();
  void editMesChange();
  void editAnoChange();
  void chkRepetirClick();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void MuestraAviso(const TAviso& aviso);

  // Its controls, each with its name as object name.
  QLabel* lblFecha;
  TListaDesplegable* editMes;
  TCampoNumero* editAno;
  TCalendario* Calendario;
  QLabel* lblAntelacion;
  TCampoNumero* editDias;
  QLabel* lblDias;
  QCheckBox* chkRepetir;
  TCampoNumero* editRepeticion;
  QListWidget* listaRepeticion;
  QPushButton* btnAceptar;
  QPushButton* btnCancelar;
  QLabel* lblAviso;
  QLineEdit* editAviso;
};

}  // namespace ostrel

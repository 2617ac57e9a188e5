#pragma once
// The modal dialog "Aviso" in which one new notice is entered. It validates nothing and
// returns no record: after "Aceptar" its user reads the controls.

#include <QDialog>

#include "avisos/fecha.h"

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
  // `hoy` is the date the calendar holds when the dialog opens.
  TfrmAvisos(TFecha hoy, QWidget* propietario);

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

  void FormCreate();
  void editMesChange();
  void editAnoChange();
  void chkRepetirClick();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
};

}  // namespace ostrel

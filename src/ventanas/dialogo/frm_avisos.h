#pragma once
// The modal dialog "Aviso" in which one new notice is entered, or "Modificar aviso" in which one
// is changed. "Aceptar" ends it only when its date fields can be read as a date; otherwise it
// says which field is wrong and stays open with everything typed. After "Aceptar" it turns what
// its controls hold into the notice.

#include <QDialog>
#include <optional>

#include "avisos/aviso.h"
#include "avisos/aviso_modificado.h"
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
  // The fields that hold something else than the dialog opened with: all of them for a new
  // notice, and the date for a notice whose stored date could not be shown.
  TCamposCambiados Cambiados() const;

  void FormCreate();
  void editMesChange();
  void editAnoChange();
  void chkRepetirClick();
  void btnAceptarClick();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void MuestraAviso(const TAviso& aviso);

  // What the controls showed once a stored notice was put in them; empty for a new one.
  std::optional<TAviso> FMostrado;
  bool FFechaMostrada = false;  // the stored date could be read and is on the calendar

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

// The commands that change the list: insert, modify and delete.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include "avisos/aviso_nuevo.h"
#include "avisos/errores.h"
#include "avisos/textos.h"
#include "frm_prg_ostrel.h"
#include "rejilla_avisos.h"
#include "ventanas/comun/mensaje.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"
#include "ventanas/dialogo/calendario.h"
#include "ventanas/dialogo/campo_numero.h"
#include "ventanas/dialogo/frm_avisos.h"
#include "ventanas/dialogo/lista_desplegable.h"

namespace ostrel {

namespace {

TAviso AvisoDelDialogo(const TfrmAvisos& dialogo) {
  const std::string texto = Utf8(dialogo.editAviso->text().left(LongitudMaximaTexto));
  return AvisoNuevo({dialogo.Calendario->Day(), dialogo.editMes->ItemIndex(),
                     dialogo.editAno->Value(), dialogo.editDias->Value(),
                     dialogo.chkRepetir->isChecked(), dialogo.editRepeticion->Value(),
                     dialogo.listaRepeticion->currentRow(), texto});
}

}  // namespace

bool TfrmPrgOstrel::ListaBloqueada() {
  if (!FAvisos->GuardadoBloqueado()) return false;
  Mensaje(TextoCajaError(TextoFicheroBloqueado));
  return true;
}

void TfrmPrgOstrel::btnInsertarClick() {
  Protege([&] {
    if (FRejilla.RowCount() > static_cast<int>(FCapacidad)) {
      Mensaje(TextoLlenoPrimero, TextoLlenoSegundo);
      return;
    }
    if (ListaBloqueada()) return;
    TfrmAvisos dialogo(FHoy, this);
    if (dialogo.exec() != QDialog::Accepted) return;
    TAviso aviso = AvisoDelDialogo(dialogo);
    // Checked before the row exists, so grid and store never part ways.
    CompruebaFechaLegible(aviso);
    AnadeFila(aviso);
    FAvisos->Anade(aviso);
    MuestraTotal();
  });
}

void TfrmPrgOstrel::popModificarClick() {
  Protege([&] {
    if (FRejilla.Row() > 0) Mensaje(TextoNoDisponible);
  });
}

void TfrmPrgOstrel::popBorrarClick() {
  Protege([&] {
    const int r = FRejilla.Row();
    if (r <= 0) return;
    if (ListaBloqueada()) return;
    QMessageBox pregunta(QMessageBox::Question, QStringLiteral("Confirmar"),
                         QTextoMensaje(TextoConfirmacionBorrado(FRejilla, r)),
                         QMessageBox::Yes | QMessageBox::No, this);
    pregunta.setDefaultButton(QMessageBox::Yes);
    pregunta.setEscapeButton(QMessageBox::No);
    pregunta.setTextFormat(Qt::PlainText);
    if (pregunta.exec() != QMessageBox::Yes) return;
    FAvisos->Borra(static_cast<std::uint16_t>(r));
    BorraFila(r);
    MuestraTotal();
  });
}

}  // namespace ostrel

// Notices in from an iCalendar file: the file chosen, what cannot become a notice shown item by
// item before anything is added, the rest added as the user's own inserts are.

#include <QFile>
#include <QFileDialog>

#include "avisos/errores.h"
#include "comandos.h"
#include "frm_prg_ostrel.h"
#include "importacion_ics.h"
#include "lectura_ics.h"
#include "ventanas/cajas/caja.h"
#include "ventanas/comun/protege.h"
#include "ventanas/comun/qtexto.h"

namespace ostrel {

namespace {

// The total counts accepted and rejected items together: with 3 accepted and 2 rejected the text
// opens with "2 de los 5" and ends by asking about "los otros 3". With none accepted it ends in a
// statement instead of a question, to suit the single OK button the caller then gives.
std::string TextoRechazos(const TImportacionIcs& importacion) {
  const std::size_t total = importacion.Avisos.size() + importacion.Rechazos.size();
  std::string texto = "No se pueden importar " + std::to_string(importacion.Rechazos.size()) +
                      " de los " + std::to_string(total) + " elementos del calendario:\r";
  for (const TRechazoIcs& rechazo : importacion.Rechazos)
    texto += "\r«" + (rechazo.Resumen.empty() ? std::string("(sin título)") : rechazo.Resumen) +
             "»: " + rechazo.Motivo;
  if (importacion.Avisos.empty()) return texto + "\r\rNo se añade ningún aviso.";
  return texto + "\r\r¿Añadir los otros " + std::to_string(importacion.Avisos.size()) +
         " avisos, o ninguno?";
}

}  // namespace

void TfrmPrgOstrel::popImportarIcsClick() {
  Protege([&] {
    // Asked before the file dialog, so a refusal comes before the user has gone to the trouble of
    // choosing a file.
    if (const TNegativa negativa = FLista.PuedeInsertar(); negativa != TNegativa::Ninguna) {
      MuestraNegativa(negativa, FLista);
      return;
    }
    if (!LecturaIcsDisponible()) {
      MuestraCajaOk(QMessageBox::Information, TextoIcsNoDisponible, this);
      return;
    }
    QFileDialog dialogo(this, QStringLiteral("Importar iCalendar"));
    dialogo.setObjectName(QStringLiteral("dlgImportarIcs"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilters({QStringLiteral("Calendarios iCalendar (*.ics *.ical)"),
                            QStringLiteral("Todos los ficheros (*)")});
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    QFile fichero(dialogo.selectedFiles().front());
    if (!fichero.open(QIODevice::ReadOnly))
      throw TError(Utf8(fichero.fileName()) + ": " + Utf8(fichero.errorString()));
    const QByteArray bytes = fichero.readAll();
    // The view points into `bytes`, which has to stay alive while the calendar is read. The two
    // numbers are the places still free and the full capacity: 97 notices in a list of 100 pass 3
    // and 100.
    const TImportacionIcs importacion =
        DecideImportacion(LeeCalendarioIcs(std::string_view(
                              bytes.constData(), static_cast<std::size_t>(bytes.size()))),
                          FLista.Capacidad() - FLista.NumAvisos(), FLista.Capacidad());
    // Both lists empty means the calendar held nothing to import; a calendar whose items were all
    // rejected goes on to the box below.
    if (importacion.Avisos.empty() && importacion.Rechazos.empty()) {
      MuestraCajaOk(QMessageBox::Information,
                    "El calendario no tiene ningún evento ni tarea que importar.", this);
      return;
    }
    if (!importacion.Rechazos.empty()) {
      TCaja caja;
      caja.Icono = QMessageBox::Warning;
      caja.Texto = TextoRechazos(importacion);
      caja.Propietario = this;
      caja.Seleccionable = true;
      if (importacion.Avisos.empty()) {
        caja.Botones = {TBotonCaja::De(QMessageBox::Ok)};
        MuestraCaja(caja);
        return;
      }
      caja.Botones = {TBotonCaja::Propio("Añadir los demás", QMessageBox::AcceptRole),
                      TBotonCaja::Propio("No añadir nada", QMessageBox::RejectRole)};
      // Index 1 is "No añadir nada", so both the default button and Escape leave the list
      // untouched; only an answer of 0 goes on to insert.
      caja.PorDefecto = 1;
      caja.Escape = 1;
      if (MuestraCaja(caja) != 0) return;
    }
    for (const TAviso& aviso : importacion.Avisos)
      if (const TNegativa negativa = FLista.Inserta(aviso); negativa != TNegativa::Ninguna) {
        // The first refusal ends the loop, but notices already inserted stay, so it breaks rather
        // than returns and the total is still refreshed.
        MuestraNegativa(negativa, FLista);
        break;
      }
    MuestraTotal();
  });
}

}  // namespace ostrel

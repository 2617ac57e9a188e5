/*
 * Fills each row in two steps: the texts as stored go in first, then the judgement adds state and
 * mark, so an unreadable date still leaves a full row.
 */
#include "anade_fila.h"

#include "errores.h"
#include "evaluacion.h"
#include "obj_avisos.h"
#include "textos.h"

namespace ostrel {

void AnadeFila(TRejilla& rejilla, TAviso& aviso, TFecha hoy) {
  rejilla.SetRowCount(rejilla.RowCount() + 1);
  rejilla.SetFixedRows(1);
  const int r = rejilla.RowCount() - 1;
  rejilla.SetTexto(0, r, TextoFecha(aviso.Dia, aviso.Mes, aviso.Ano));
  rejilla.SetTexto(1, r, TextoAntelacion(aviso));
  rejilla.SetTexto(2, r, TextoRepeticion(aviso));
  rejilla.SetTexto(3, r, TextoDelAviso(aviso));

  TEstadoFila estado = TEstadoFila::FechaIlegible;
  try {
    estado = EvaluaAviso(aviso, hoy);
  } catch (const TErrorFecha&) {
    rejilla.SetEstado(r, estado);
    throw;
  }
  rejilla.SetEstado(r, estado);
  if (const TMarca marca = Rasgos(estado).Marca; marca != MarcaNinguna)
    for (int col = 0; col < TRejilla::ColCount; ++col) rejilla.SetMarca(col, r, marca);
  // EvaluaAviso may have rolled the notice forward, which would leave the date written before it
  // out of date.
  rejilla.SetTexto(0, r, TextoFechaAviso(aviso));
}

std::vector<int> ConstruyeFilas(TObjAvisos& avisos, TRejilla& rejilla, TFecha hoy) {
  std::vector<int> fallidas;
  for (std::uint16_t i = 1; i <= avisos.NumAvisos(); ++i) {
    try {
      AnadeFila(rejilla, avisos.Aviso(i), hoy);
    } catch (const TErrorFecha&) {
      // The row was appended before the throw, so the last row is the failed one, and the loop
      // carries on.
      fallidas.push_back(rejilla.RowCount() - 1);
    }
  }
  return fallidas;
}

}  // namespace ostrel

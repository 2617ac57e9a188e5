/*
 * Overlays the flagged dialog fields on a copy of the stored record, leaving both inputs
 * untouched.
 */
#include "aviso_modificado.h"

#include <algorithm>
#include <iterator>

namespace ostrel {

TAviso AvisoModificado(const TAviso& guardado, const TAviso& delDialogo,
                       const TCamposCambiados& cambiados) {
  TAviso aviso = guardado;
  // One flag moves all three parts: day 31 kept beside a new month 4 would be no date.
  if (cambiados.Fecha) {
    aviso.Dia = delDialogo.Dia;
    aviso.Mes = delDialogo.Mes;
    aviso.Ano = delDialogo.Ano;
  }
  if (cambiados.Antelacion) aviso.Antelacion = delDialogo.Antelacion;
  if (cambiados.Repetir) aviso.Repetir = delDialogo.Repetir;
  if (cambiados.Repeticion) aviso.Repeticion = delDialogo.Repeticion;
  if (cambiados.Unidad) aviso.Unidad = delDialogo.Unidad;
  // The length byte travels with the characters, so the two always agree.
  if (cambiados.Texto)
    std::copy(std::begin(delDialogo.Texto), std::end(delDialogo.Texto), std::begin(aviso.Texto));
  return aviso;
}

}  // namespace ostrel

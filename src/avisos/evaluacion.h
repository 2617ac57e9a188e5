#pragma once
// Judging one notice against today: the only place that does it.

#include "aviso.h"
#include "estado_fila.h"
#include "fecha.h"

namespace ostrel {

// Compares the stored fields as they are, without validating the date.
bool EsPasado(const TAviso& aviso, TFecha hoy);

// Repeats in a way that can move it forward: a zero interval or an unknown unit does not.
bool RepiteDeVerdad(const TAviso& aviso);

// Rolls a past repeating notice forward in place to the first date of its series that is not
// before today, then judges it: Normal, Caducado or EnLimite. Throws TErrorFecha, with the
// record unchanged, when the stored date cannot be read.
TEstadoFila EvaluaAviso(TAviso& aviso, TFecha hoy);

}  // namespace ostrel

#pragma once
// Turning notices into grid rows.

#include <vector>

#include "aviso.h"
#include "fecha.h"
#include "rejilla.h"

namespace ostrel {

class TObjAvisos;

// Appends one row for the notice, rolling it forward in place, and gives the row its state and
// that state's mark. When its date cannot be read, the row keeps the four texts as received,
// no mark and the state FechaIlegible, and TErrorFecha is thrown; the row is complete either
// way.
void AnadeFila(TRejilla& rejilla, TAviso& aviso, TFecha hoy);

// One row per stored notice, slot i in row i, the slots rolled forward in place. A notice whose
// date cannot be read still gets its row (FechaIlegible); the numbers of those rows are
// returned.
std::vector<int> ConstruyeFilas(TObjAvisos& avisos, TRejilla& rejilla, TFecha hoy);

}  // namespace ostrel

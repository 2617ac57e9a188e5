#pragma once
// Missed notices: those whose whole due window (from Antelacion - 1 days before the date up to
// the date) lay after the last day the list was judged and before today, so that no start
// and no new day ever showed them due. A repeating notice missed several times is one line,
// with how many times and the last one. A notice with no advance warning is never due, so it
// is never missed either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "aviso.h"
#include "fecha.h"
#include "marcas.h"

namespace ostrel {

class TObjAvisos;

// The dates of the notice's occurrences that were missed between juzgado and hoy, in order,
// at most `maximo` of them; `total` gets how many there were in all. The stored date is
// taken as it is (not rolled forward first). Throws TErrorFecha when it cannot be read.
std::vector<TFecha> FechasPerdidas(const TAviso& aviso, TFecha juzgado, TFecha hoy,
                                   std::size_t maximo, std::size_t& total);

struct TAvisoPerdido {
  TFecha Fecha{};            // the last occurrence that was missed
  std::size_t Veces = 0;     // how many were missed, that one included
  std::uint16_t Slot = 0;    // the notice's slot in the store
  std::string Texto;         // its text, UTF-8
  std::uint64_t Huella = 0;  // of its last occurrence, for a mark (HuellaOcurrencia)
};

struct TPerdidos {
  std::vector<TAvisoPerdido> Primeros;  // one per notice, by last date, then slot
  std::size_t Total = 0;                // notices missed: one per line
  bool Hay() const { return Total > 0; }
};

// The missed notices of the store, before it is rolled forward to today; one marked done
// (its last missed occurrence) is left out. A notice whose date cannot be read is left out
// too (its row says so).
TPerdidos AvisosPerdidos(const TObjAvisos& avisos, TFecha juzgado, TFecha hoy,
                         const std::vector<TMarcaAviso>& marcas = {});

// The box that lists them: a first line, then one line per listed notice ("05/03/2004
// text", and "(30 veces, hasta esta fecha)" when it came more than once), at most `lineas` of
// them, then "y N más." for the rest.
std::string TextoAvisosPerdidos(const TPerdidos& perdidos, std::size_t lineas);

}  // namespace ostrel

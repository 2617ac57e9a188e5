#pragma once
// Missed notices: those whose whole due window (from Antelacion - 1 days before the date up to
// the date) lay after the last day the list was judged and before today, so that no start
// and no new day ever showed them due. A repeating notice counts once for every such
// occurrence. A notice with no advance warning is never due, so it is never missed either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "aviso.h"
#include "fecha.h"

namespace ostrel {

class TObjAvisos;

// The dates of the notice's occurrences that were missed between juzgado and hoy, in order,
// at most `maximo` of them; `total` gets how many there were in all. The stored date is
// taken as it is (not rolled forward first). Throws TErrorFecha when it cannot be read.
std::vector<TFecha> FechasPerdidas(const TAviso& aviso, TFecha juzgado, TFecha hoy,
                                   std::size_t maximo, std::size_t& total);

struct TAvisoPerdido {
  TFecha Fecha;        // the occurrence that was missed
  std::uint16_t Slot;  // the notice's slot in the store
  std::string Texto;   // its text, UTF-8
};

struct TPerdidos {
  std::vector<TAvisoPerdido> Primeros;  // by date, then slot; at most MaxPerdidosGuardados
  std::size_t Total = 0;                // every missed occurrence, listed or not
  bool Hay() const { return Total > 0; }
};

inline constexpr std::size_t MaxPerdidosGuardados = 100;

// The missed occurrences of every stored notice, before the store is rolled forward to today.
// A notice whose date cannot be read is left out (its row says so).
TPerdidos AvisosPerdidos(const TObjAvisos& avisos, TFecha juzgado, TFecha hoy);

// The box that lists them: a first line, then one line per listed occurrence ("05/03/2004
// text"), at most `lineas` of them, then "y N más." for the rest.
std::string TextoAvisosPerdidos(const TPerdidos& perdidos, std::size_t lineas);

}  // namespace ostrel

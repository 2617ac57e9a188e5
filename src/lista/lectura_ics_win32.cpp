// This build has no iCalendar library: the import says so and reads nothing.

#include "avisos/errores.h"
#include "lectura_ics.h"

namespace ostrel {

bool LecturaIcsDisponible() { return false; }

std::vector<TElementoIcs> LeeCalendarioIcs(std::string_view) {
  throw TError(std::string(TextoIcsNoDisponible));
}

}  // namespace ostrel

#pragma once
// The events and to-dos of an iCalendar calendar (RFC 5545), read by a real iCalendar library
// where this build has one.

#include <string_view>
#include <vector>

#include "importacion_ics.h"

namespace ostrel {

// Whether this build can read a calendar at all.
bool LecturaIcsDisponible();

// Every VEVENT and VTODO of the calendar, in order. Throws TError when the text is no
// calendar, or when this build cannot read one (LecturaIcsDisponible).
std::vector<TElementoIcs> LeeCalendarioIcs(std::string_view texto);

inline constexpr std::string_view TextoIcsNoDisponible =
    "La importación de calendarios iCalendar no está disponible en esta versión";
inline constexpr std::string_view TextoNoEsCalendario = "El fichero no es un calendario iCalendar";

}  // namespace ostrel

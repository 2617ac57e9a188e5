#pragma once
// The notices as an iCalendar calendar (RFC 5545), for a phone or a calendar program: one
// all-day event per notice, repeating as the program rolls it forward, with an alarm on the
// first day the program counts it inside its advance window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "avisos/obj_avisos.h"

namespace ostrel {

struct TCalendarioIcs {
  std::string Texto;                     // the calendar, lines ended by CR LF
  std::vector<std::uint16_t> Ilegibles;  // slots whose date cannot be read: left out
};

// marcaTiempo: the export's moment in UTC as DTSTAMP wants it, "20240320T120000Z".
TCalendarioIcs CalendarioIcs(const TObjAvisos& avisos, std::string_view marcaTiempo);

// The RRULE value of a repeating notice ("FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;
// BYSETPOS=-1"), empty for one that does not repeat.
std::string ReglaRepeticion(const TAviso& aviso);

// A TEXT value: backslash, semicolon, comma and line breaks escaped; other control characters,
// which the format does not allow, become U+FFFD.
std::string EscapaTextoIcs(std::string_view utf8);

// A content line folded at 75 octets, never inside a UTF-8 character, ended by CR LF.
std::string PliegaLinea(std::string_view linea);

}  // namespace ostrel

#pragma once
// The last day the program judged a list for its user and the user saw what that judging had
// to tell: whatever was due up to that day was shown. Kept per user and per data file where
// TFicherosLista names it (with the list's other state: in the per-user folder, or beside a
// portable list); the data file itself never holds it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fecha.h"

namespace ostrel {

// The day as its file holds it: "AAAA-MM-DD\n" and nothing else.
std::optional<TFecha> LeeDiaJuzgado(std::string_view bytes);

// The day kept for the data file at datos; none when the program never judged that list for
// this user, or what is there is not this user's regular file holding a day. Never waits on
// what stands at the name (a FIFO, a device) and never follows a link.
std::optional<TFecha> LeeUltimoJuicio(const std::filesystem::path& datos);

// Where the missed notices start: the kept day, unless it lies after today. Such a day was
// judged by a clock set wrong (then or now) and is trusted by nobody: nothing is missed, and
// the next day kept replaces it.
std::optional<TFecha> InicioPerdidos(std::optional<TFecha> juzgado, TFecha hoy);

// Keeps `dia` as the last day the list at datos was judged, whole or not at all. Empty when it
// is kept; otherwise, for the user, where and why not: only the report of missed notices
// depends on it, so nothing else is refused for it.
std::string ApuntaUltimoJuicio(const std::filesystem::path& datos, TFecha dia);

}  // namespace ostrel

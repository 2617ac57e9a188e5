#pragma once
// The last day the program judged a list for its user: whatever was due up to that day was
// shown. Kept per user and per data file in the user's data folder, beside the list's lock;
// the data file itself never holds it.

#include <filesystem>
#include <optional>

#include "fecha.h"

namespace ostrel {

// The day written by ApuntaUltimoJuicio for the data file at datos; none when the program
// never judged that list for this user, or what is there cannot be read as a day.
std::optional<TFecha> LeeUltimoJuicio(const std::filesystem::path& datos);

// Keeps `dia` as the last day the list at datos was judged. The old day stays whole until the
// new one is complete. False when it could not be kept: only the next start's report of
// missed notices depends on it, so nothing else is refused for it.
bool ApuntaUltimoJuicio(const std::filesystem::path& datos, TFecha dia);

}  // namespace ostrel

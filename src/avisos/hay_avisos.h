#pragma once
// The question asked at login: is there anything in this data file to tell the user now?

#include <filesystem>

#include "fecha.h"

namespace ostrel {

// True when a notice of the file is due on `hoy`, when one was missed since the last day the
// program judged the list for this user, and also when the file cannot be read, so that the
// program opens and tells the user. Only reads the file, and keeps no day.
bool HayQueAvisar(const std::filesystem::path& datos, TFecha hoy);

}  // namespace ostrel

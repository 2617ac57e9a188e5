#pragma once
// The question asked at login: is any notice of this data file inside its advance window?

#include <filesystem>

#include "fecha.h"

namespace ostrel {

// True when a notice of the file is due on `hoy`, and also when the file cannot be read, so that
// the program opens and tells the user. Only reads the file.
bool HayAvisosEnLimite(const std::filesystem::path& datos, TFecha hoy);

}  // namespace ostrel

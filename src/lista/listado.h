#pragma once
// What ostrel-lista prints: the rows of a data file as the window would show them on a day.

#include <filesystem>
#include <string>

#include "avisos/fecha.h"

namespace ostrel {

// Throws the core's errors; never opens the file for writing.
std::string ListadoAvisos(const std::filesystem::path& fichero, TFecha hoy);

// Tabs, line breaks and backslashes written as \t, \n, \r and \\.
std::string EscapaCampo(const std::string& texto);

}  // namespace ostrel

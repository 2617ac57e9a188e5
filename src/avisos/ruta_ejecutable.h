#pragma once
// The running executable's own path, from which the tools and the program find what lies
// beside them (ruta_ejecutable_posix.cpp, ruta_ejecutable_win32.cpp).

#include <filesystem>

namespace ostrel {

// The full path of the running executable, links resolved; empty when the system does not say.
std::filesystem::path RutaEjecutable();

}  // namespace ostrel

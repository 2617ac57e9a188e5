#pragma once

#include <filesystem>

namespace ostrel {

// The data file beside the program: its file name cut at the last dot, with ".DAT" put there.
std::filesystem::path RutaDatos(const std::filesystem::path& programa);

}  // namespace ostrel

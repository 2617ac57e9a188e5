#pragma once
// Whether this user already has the program at this path running: then a check has nothing to
// do, since an open window judges a new day and a wake itself, and starting it again would only
// bring it forward over whatever the user is doing.

#include <filesystem>

namespace ostrel {

bool OstrelAbierto(const std::filesystem::path& programa);

}  // namespace ostrel

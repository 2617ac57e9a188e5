#pragma once
// Whether the program at this path is already running in this user's session: then a check has
// nothing to do (the open window judges a new day and a wake itself), and starting it again
// would only bring it forward over whatever the user is doing.

#include <filesystem>

namespace ostrel {

bool OstrelAbierto(const std::filesystem::path& programa);

}  // namespace ostrel

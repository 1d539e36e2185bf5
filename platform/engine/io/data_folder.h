// The data folder, made ready at start before anything in it is read or
// written. A missing folder is created for the user only. The folder is
// refused when it is not a folder, belongs to another user, is shared (writable
// by others with the sticky bit, as the system's temporary folder is) or cannot
// be written in (a probe file is made and removed); a folder the group or
// others can reach is closed to them. Temporary files that interrupted writes
// left behind are removed.
#pragma once

#include <filesystem>

namespace engine {

// Throws DataError naming the folder and what is wrong with it.
void PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace engine

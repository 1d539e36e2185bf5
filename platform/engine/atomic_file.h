// Files in the data folder: read whole, and replaced atomically (a temporary
// file in the same folder, fsync, rename over the old one, fsync of the folder),
// so a crash leaves the old content or the new, never a torn or empty file.
// New files are readable by the user only. A failed write leaves the old file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True on success; on failure `error` (when given) says what failed and why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine

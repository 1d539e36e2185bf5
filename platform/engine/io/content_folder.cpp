/*
 * Builds an ordered list of candidate folders, tests each on disk and settles on the first that
 * passes, keeping the reason for every one turned down before it. The chosen folder is
 * process-wide state behind Chosen(): ContentFolder() searches only while that is empty and then
 * stores the result, so a folder set by UseContentFolder() beforehand means no search happens. A
 * failed search stores nothing, so the next call searches again.
 */
#include "platform/engine/io/content_folder.h"

#include <cstdlib>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kEnvironmentVariable = "SNIPER_CONTENT_DIR";
constexpr const char* kInstalledRelative = "../share/sniper/content";
constexpr const char* kBuildTreeRelative = "share/sniper/content";
constexpr const char* kRequiredFiles[] = {"game.json", "settings.json"};

// What stat says of `path`: "" when it is of the wanted type, else why not.
std::string Check(const fs::path& path, fs::file_type wanted, const char* otherType) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, because a path that does not exist may set `ec` too and would then be
  // reported as unreadable.
  if (status.type() == fs::file_type::not_found) return "missing";
  if (ec) return "cannot be read: " + ec.message();
  return status.type() == wanted ? "" : otherType;
}

// Why `folder` cannot serve as the content folder; empty when it can.
std::string Unusable(const fs::path& folder) {
  if (std::string why = Check(folder, fs::file_type::directory, "not a folder"); !why.empty()) return why;
  for (const char* name : kRequiredFiles) {
    const fs::path file = folder / name;
    if (std::string why = Check(file, fs::file_type::regular, "is not a file"); !why.empty()) return std::string(name) + " " + why;
    // A status check does not show whether this process may read the file, so it is opened; the
    // contents are not parsed here.
    if (!std::ifstream(file, std::ios::binary)) return std::string(name) + " cannot be read";
  }
  return {};
}

std::vector<fs::path> Candidates(const fs::path& explicitFolder, const char* environmentValue, const fs::path& executable) {
#ifdef __EMSCRIPTEN__
  (void)executable;
  if (explicitFolder.empty() && !(environmentValue && *environmentValue)) return {"/content"};
#endif
  if (!explicitFolder.empty()) return {explicitFolder};
  if (environmentValue && *environmentValue) return {fs::path(environmentValue)};
  std::vector<fs::path> candidates;
  if (executable.empty()) return candidates;
  const fs::path bin = executable.parent_path();
  // Normalising works on the text alone: /opt/game/bin gives /opt/game/share/sniper/content.
  candidates.push_back((bin / kInstalledRelative).lexically_normal());
  std::error_code ec;
  for (fs::path at = bin; !at.empty(); at = at.parent_path()) {
    if (fs::is_regular_file(at / "CMakeCache.txt", ec)) {
      const fs::path inBuildTree = at / kBuildTreeRelative;
      // With the executable in /b/bin and CMakeCache.txt in /b, both rules give
      // /b/share/sniper/content, which is then listed once.
      if (inBuildTree != candidates.front()) candidates.push_back(inBuildTree);
      break;
    }
    // The parent of a root is the root itself, so without this the climb would never end; a
    // relative path ends by becoming empty.
    if (at == at.parent_path()) break;
  }
  return candidates;
}

std::optional<fs::path>& Chosen() {
  static std::optional<fs::path> folder;
  return folder;
}
}  // namespace

std::string ContentFolderSearch::Describe() const {
  std::string text = "no content folder: ";
  if (rejected.empty()) return text + "nothing to try (the executable's own path is unknown; give --content-dir DIR)";
  text += "tried ";
  for (size_t i = 0; i < rejected.size(); ++i)
    text += (i ? ", " : "") + rejected[i].first.string() + " (" + rejected[i].second + ")";
  return text + "; give --content-dir DIR or set " + kEnvironmentVariable;
}

ContentFolderSearch FindContentFolder(const fs::path& explicitFolder, const char* environmentValue, const fs::path& executable) {
  ContentFolderSearch search;
  for (const fs::path& candidate : Candidates(explicitFolder, environmentValue, executable)) {
    std::string why = Unusable(candidate);
    if (why.empty()) {
      search.found = candidate;
      return search;
    }
    search.rejected.emplace_back(candidate, std::move(why));
  }
  return search;
}

ContentFolderSearch FindContentFolder(const fs::path& explicitFolder) {
  return FindContentFolder(explicitFolder, std::getenv(kEnvironmentVariable), ExecutablePath());
}

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  // An empty path leaves Candidates() without defaults, which leads to the "nothing to try" text
  // in Describe().
  return ec ? fs::path() : path;
}

void UseContentFolder(fs::path folder) { Chosen() = std::move(folder); }

// The reference is to the stored path itself, so a later UseContentFolder() changes what earlier
// callers see through it.
const fs::path& ContentFolder() {
  if (!Chosen()) {
    const ContentFolderSearch search = FindContentFolder({});
    if (!search.found) throw ContentFolderMissing(search.Describe());
    Chosen() = *search.found;
  }
  return *Chosen();
}

}  // namespace engine

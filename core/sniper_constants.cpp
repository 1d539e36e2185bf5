/*
 * Builds the save file's path; the overloads all end in the one that fills a caller's string.
 */
#include "core/sniper_constants.h"

#include "platform/engine/objects/runtime.h"

std::string SniperConstants::dataFilepath() { return dataFilepath(engine::Runtime::Current().paths()); }

std::string SniperConstants::dataFilepath(const engine::AppPaths& paths) {
  std::string path;
  dataFilepath(paths, path);
  return path;
}

void SniperConstants::dataFilepath(const engine::AppPaths& paths, std::string& into) {
  into.assign(paths.dataFolder.native());
  into += '/';
  // Folder "/data" and identifier "game" give "/data/gamedataFile.txt".
  into += paths.identifier;
  into += savefileName;
}

#include "core/sniper_constants.h"

#include "platform/engine/objects/runtime.h"

std::string SniperConstants::dataFilepath() { return dataFilepath(engine::Runtime::Current().paths()); }

std::string SniperConstants::dataFilepath(const engine::AppPaths& paths) {
  return paths.dataFolder.string() + "/" + paths.identifier + savefileName;
}

#include "core/sniper_constants.h"

#include "platform/engine/runtime.h"

std::string SniperConstants::dataFilepath() {
  const engine::AppPaths& paths = engine::Runtime::Current().paths();
  return paths.dataFolder.string() + "/" + paths.identifier + savefileName;
}

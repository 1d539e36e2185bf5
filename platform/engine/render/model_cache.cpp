/*
 * Reads a model on first request and hands out the shared copy afterwards, from a map under one
 * lock.
 */
#include "platform/engine/render/model_cache.h"

#include <map>
#include <mutex>

#include "platform/engine/render/gltf_reader.h"
#include "platform/engine/render/resources.h"

namespace engine {

ModelPtr LoadModel(const std::filesystem::path& file) {
  static std::mutex guard;
  static std::map<std::filesystem::path, ModelPtr> loaded;
  const std::filesystem::path key = file.lexically_normal();
  // Held through the read too, so two threads wanting one file read it once, while other loads
  // wait.
  const std::lock_guard<std::mutex> lock(guard);
  auto found = loaded.find(key);
  if (found != loaded.end()) return found->second;
  ModelPtr model = std::make_shared<const Model>(ReadGlbFile(key));
  loaded.emplace(key, model);
  return model;
}

ModelPtr LoadContentModel(Runtime& runtime, const std::string& name) {
  return LoadModel(Resources::Of(runtime).contentFolder() / "models" / (name + ".glb"));
}

}  // namespace engine

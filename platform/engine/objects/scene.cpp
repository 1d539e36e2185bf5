/*
 * Replaces the running scene's objects with what a registered build function creates. A plain
 * request made inside a frame waits for EndOfFrame and otherwise loads on the spot, while an
 * asynchronous one always waits. Waiting requests hold pointers into the definition list, so
 * nothing may be registered until they are served.
 */
#include "platform/engine/objects/scene.h"

#include <algorithm>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

void SceneLoader::Register(SceneDefinition definition) {
  // Drops up to two entries: registering index 1 as "b" removes both 1 "a" and 2 "b".
  std::erase_if(definitions_, [&](const SceneDefinition& d) {
    return d.buildIndex == definition.buildIndex || d.name == definition.name;
  });
  definitions_.push_back(std::move(definition));
}

const SceneDefinition* SceneLoader::Find(const std::string& name) const {
  for (const SceneDefinition& d : definitions_)
    if (d.name == name) return &d;
  return nullptr;
}

const SceneDefinition* SceneLoader::Find(int buildIndex) const {
  for (const SceneDefinition& d : definitions_)
    if (d.buildIndex == buildIndex) return &d;
  return nullptr;
}

bool SceneLoader::LoadScene(const std::string& name) { return Request(Find(name), "'" + name + "'"); }
bool SceneLoader::LoadScene(int buildIndex) { return Request(Find(buildIndex), "#" + std::to_string(buildIndex)); }

std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(const std::string& name) {
  return RequestAsync(Find(name), "'" + name + "'");
}
std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(int buildIndex) {
  return RequestAsync(Find(buildIndex), "#" + std::to_string(buildIndex));
}

bool SceneLoader::Request(const SceneDefinition* definition, const std::string& what) {
  if (!definition) {
    Log::Error("scene " + what + " cannot be loaded: no scene is registered under it");
    return false;
  }
  // There is one slot, so the last request of a frame wins, and true means accepted rather than
  // loaded.
  if (runtime_.inFrame()) pending_ = definition;
  else LoadNow(*definition);
  return true;
}

std::shared_ptr<AsyncLoad> SceneLoader::RequestAsync(const SceneDefinition* definition, const std::string& what) {
  if (!definition) {
    Log::Error("scene " + what + " cannot be loaded: no scene is registered under it");
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  async_.push_back({definition, load});
  return load;
}

void SceneLoader::EndOfFrame() {
  for (size_t i = 0; i < async_.size();) {
    AsyncLoad& load = *async_[i].load;
    // Ten steps of 0.09 could round to just under 0.9; the tiny extra makes the tenth call reach
    // it.
    if (load.progress < 0.9f) load.progress = std::min(0.9f, load.progress + 0.9f / kAsyncFrames + 1e-6f);
    if (load.progress >= 0.9f && load.allowSceneActivation) {
      const SceneDefinition* definition = async_[i].definition;
      // The entry is erased before loading, as code run by the load may add others; this copy
      // keeps the handle alive for its final marks.
      auto keep = async_[i].load;
      async_.erase(async_.begin() + static_cast<long>(i));
      LoadNow(*definition);
      keep->progress = 1.f;
      keep->isDone = true;
      continue;
    }
    ++i;
  }
  if (pending_) {
    const SceneDefinition* definition = pending_;
    pending_ = nullptr;
    LoadNow(*definition);
  }
}

void SceneLoader::LoadNow(const SceneDefinition& definition) {
  const SceneBuildFunction build = definition.build;
  runtime_.ForEachSystem([](System& s) { s.OnSceneUnload(); });
  runtime_.DestroyAllExcept(kPersistentScene);
  // Set before the build, so that root objects created in it belong to the new scene.
  activeIndex_ = definition.buildIndex;
  activeName_ = definition.name;
  ++activeId_;
  runtime_.Build([&] {
    if (build) build(runtime_);
  });
  runtime_.KeepRoomForSpawns();
}

}  // namespace engine

// Scenes: a registry by build index and name, each built by a function, and
// loading. Loading destroys every root object not marked to survive loads, then
// builds the new scene; the life-cycle calls of its objects run after the build
// function returns. A load asked for during a frame happens at the end of it.
// An asynchronous load rises in progress over a few frames to 0.9, holds there
// while activation is not allowed, then activates at the end of a frame (1).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;

using SceneBuildFunction = std::function<void(Runtime&)>;

struct SceneDefinition {
  int buildIndex = 0;
  std::string name;
  SceneBuildFunction build;
};

struct AsyncLoad {
  float progress = 0.f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneLoader {
 public:
  explicit SceneLoader(Runtime& runtime) : runtime_(runtime) {}

  void Register(SceneDefinition definition);
  const SceneDefinition* Find(const std::string& name) const;
  const SceneDefinition* Find(int buildIndex) const;
  int sceneCount() const { return static_cast<int>(definitions_.size()); }

  // False (and a log line) when no scene has that name or index.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

  int activeSceneIndex() const { return activeIndex_; }
  const std::string& activeSceneName() const { return activeName_; }
  // Serial number of the active scene's load; roots created now belong to it.
  int activeSceneId() const { return activeId_; }

  // Called by the runtime at the end of each frame.
  void EndOfFrame();
  // Frames an asynchronous load takes to reach 0.9.
  static constexpr int kAsyncFrames = 10;

 private:
  bool Request(const SceneDefinition* definition, const std::string& what);
  std::shared_ptr<AsyncLoad> RequestAsync(const SceneDefinition* definition, const std::string& what);
  void LoadNow(const SceneDefinition& definition);

  Runtime& runtime_;
  std::vector<SceneDefinition> definitions_;
  const SceneDefinition* pending_ = nullptr;
  struct AsyncEntry {
    const SceneDefinition* definition;
    std::shared_ptr<AsyncLoad> load;
  };
  std::vector<AsyncEntry> async_;
  int activeIndex_ = -1;
  std::string activeName_;
  int activeId_ = 1;
};

}  // namespace engine

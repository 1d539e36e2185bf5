// Components the autopilot reads every frame, kept without searching the
// whole scene each time. SceneFind keeps the first active one: it is searched
// for when a scene loads, again as soon as the one found is destroyed or
// inactive, and while none is there only every kRetryFrames frames (a scene
// builds what the autopilot looks for with the scene, so one found late is
// found within a fraction of a second). SceneFindAll keeps every one, active
// or not, gathered once per scene load (a load builds the whole scene within
// one call, so nothing built with it is missed), and hands out those active
// now; it is for components built with the scene, not spawned later.
#pragma once

#include <vector>

#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"

namespace app {

template <class T>
class SceneFind {
 public:
  static constexpr int kRetryFrames = 30;

  T* Get(engine::Runtime& runtime) {
    if (T* found = found_.get(); found && found->object().activeInHierarchy()) return found;
    const bool lost = found_.id().serial != 0;
    const int scene = runtime.scenes().activeSceneId();
    const int frame = runtime.time().frameCount;
    if (!lost && scene == scene_ && frame - searchedAt_ < kRetryFrames) return nullptr;
    scene_ = scene;
    searchedAt_ = frame;
    T* found = runtime.FindFirst<T>();
    found_ = found;
    return found;
  }

 private:
  engine::Ref<T> found_;
  int scene_ = -1;
  int searchedAt_ = 0;
};

template <class T>
class SceneFindAll {
 public:
  // True when `test` holds for one of them that is active in the hierarchy now.
  template <class F>
  bool Any(engine::Runtime& runtime, F&& test) {
    Refresh(runtime);
    for (const engine::Ref<T>& ref : found_)
      if (const T* t = ref.get(); t && t->object().activeInHierarchy() && test(*t)) return true;
    return false;
  }
  // Calls `visit` with each one active in the hierarchy now, in scene order.
  template <class F>
  void ForEachActive(engine::Runtime& runtime, F&& visit) {
    Refresh(runtime);
    for (const engine::Ref<T>& ref : found_)
      if (T* t = ref.get(); t && t->object().activeInHierarchy()) visit(*t);
  }
  // Gathers them for the active scene unless already done; also called by
  // the user once a scene is built, so that the first look in play makes no
  // heap call.
  void Refresh(engine::Runtime& runtime) {
    const int scene = runtime.scenes().activeSceneId();
    if (scene == scene_) return;
    scene_ = scene;
    runtime.FindAll(scratch_, true);
    found_.assign(scratch_.begin(), scratch_.end());
  }

 private:
  std::vector<engine::Ref<T>> found_;
  std::vector<T*> scratch_;
  int scene_ = -1;
};

}  // namespace app

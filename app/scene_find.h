// A component the autopilot reads every frame, kept without searching the
// whole scene each time: it is searched for when a scene loads, again as soon
// as the one found is destroyed or inactive, and while none is there only
// every kRetryFrames frames (a scene builds what the autopilot looks for with
// the scene, so one found late is found within a fraction of a second).
#pragma once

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

}  // namespace app

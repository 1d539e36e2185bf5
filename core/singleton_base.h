// SingletonBase<T>: how the game's managers find one another. Instance is a
// lazy search of the loaded scenes that never creates anything and may return
// empty; a registration whose object was destroyed reads as empty and is searched
// again. The creation step marks the object to survive scene loads and makes a
// later copy destroy itself; managers that live per scene replace the step.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

template <class T>
class SingletonBase : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) instance = engine::Runtime::Current().FindFirst<T>();
    return instance.get();
  }

 protected:
  inline static engine::Ref<T> instance;

  // The creation step.
  void OnCreate() override {
    runtime().KeepAcrossLoads(&object());
    T* self = static_cast<T*>(this);
    if (instance && instance.get() != self) {
      runtime().Destroy(&object());
      return;
    }
    instance = self;
  }
};

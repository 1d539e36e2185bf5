// The Singleton family. Singleton<T> and SingletonPro<T> find or create their
// instance (never empty); the first instance survives scene loads and later
// copies destroy themselves. SingletonScene<T> and SingletonScenePro<T> share
// their base's slot and register only when it is empty, never destroying or
// surviving. SingletonInternal<T> registers only when its slot is empty and has
// no lookup.
#pragma once

#include "platform/engine/base/type_name.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

// An empty component class.
class ROL : public engine::Component {};

namespace singleton_detail {

template <class T, class Base>
class FindOrCreate : public Base {
 public:
  static T* Instance() {
    engine::Runtime& rt = engine::Runtime::Current();
    if (!instance) instance = rt.FindFirst<T>();
    if (!instance) {
      engine::SceneObject* holder = rt.CreateObject(engine::TypeName<T>());
      instance = holder->AddComponent<T>();
    }
    return instance.get();
  }

 protected:
  inline static engine::Ref<T> instance;

  void OnCreate() override {
    T* self = static_cast<T*>(this);
    if (instance && instance.get() != self) {
      this->runtime().Destroy(&this->object());
      return;
    }
    instance = self;
    this->runtime().KeepAcrossLoads(&this->object());
  }

  // The scene variants' step: register only into an empty slot.
  void RegisterIfEmpty() {
    if (!instance) instance = static_cast<T*>(this);
  }
};

}  // namespace singleton_detail

template <class T>
class Singleton : public singleton_detail::FindOrCreate<T, engine::Component> {};

template <class T>
class SingletonPro : public singleton_detail::FindOrCreate<T, ROL> {};

template <class T>
class SingletonScene : public Singleton<T> {
 protected:
  void OnCreate() override { this->RegisterIfEmpty(); }
};

template <class T>
class SingletonScenePro : public SingletonPro<T> {
 protected:
  void OnCreate() override { this->RegisterIfEmpty(); }
};

template <class T>
class SingletonInternal : public engine::Component {
 protected:
  inline static engine::Ref<T> instance;
  void OnCreate() override {
    if (!instance) instance = static_cast<T*>(this);
  }
};

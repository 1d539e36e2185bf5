// Event<Args...>: listeners wired by the scene, plus listeners added and
// removed at run time. Removing a listener that is not there and raising an
// event with no listener are harmless. Listeners bound to a component are
// skipped once it is destroyed. Raising walks a copy, so listeners may add or
// remove listeners while it runs.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/objects/handle.h"

namespace engine {

using ListenerId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Run-time listener; returns the id that removes it.
  ListenerId AddListener(Fn fn) { return Add(std::move(fn), {}, {}, {}, false); }
  // Run-time listener identified by its owner and method; adding it again adds a second call.
  template <class C>
  void AddListener(C* owner, void (C::*method)(Args...)) {
    Add(Bind(owner, method), owner, MethodKey(method), LivenessOf(owner), false);
  }
  void RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (!it->wired && it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  template <class C>
  void RemoveListener(C* owner, void (C::*method)(Args...)) {
    const std::string key = MethodKey(method);
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (!it->wired && it->owner == owner && it->method == key) {
        listeners_.erase(it);
        return;
      }
  }
  // Removes the run-time listeners; the scene's wiring stays.
  void RemoveAllListeners() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.wired; });
  }

  // Scene wiring: kept by RemoveAllListeners.
  void Wire(Fn fn) { Add(std::move(fn), {}, {}, {}, true); }
  template <class C>
  void Wire(C* owner, void (C::*method)(Args...)) {
    Add(Bind(owner, method), owner, MethodKey(method), LivenessOf(owner), true);
  }

  void Invoke(Args... args) const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
      if (l.liveness.serial != 0 && !HandleTable::Instance().Resolve(l.liveness)) continue;
      l.fn(args...);
    }
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    ListenerId id;
    Fn fn;
    const void* owner;
    std::string method;
    HandleId liveness;
    bool wired;
  };

  ListenerId Add(Fn fn, const void* owner, std::string method, HandleId liveness, bool wired) {
    const ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn), owner, std::move(method), liveness, wired});
    return id;
  }
  template <class C>
  static Fn Bind(C* owner, void (C::*method)(Args...)) {
    return [owner, method](Args... a) { (owner->*method)(a...); };
  }
  template <class M>
  static std::string MethodKey(M method) {
    std::string key(sizeof(M), '\0');
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  template <class C>
  static HandleId LivenessOf(C* owner) {
    if constexpr (std::is_base_of_v<Tracked, C>) return static_cast<const Tracked*>(owner)->handleId();
    else return {};
  }

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 0;
};

}  // namespace engine

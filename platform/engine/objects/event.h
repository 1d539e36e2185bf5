// Event<Args...>: listeners wired by the scene, plus listeners added and
// removed at run time. Removing a listener that is not there and raising an
// event with no listener are harmless. Listeners bound to a component are
// skipped once it is destroyed. Listeners may add or remove listeners (or
// themselves) while a raise runs: a raise calls the listeners that were there
// when it began, so one removed during it is still called by it (not by a raise
// begun after the removal), and one added during it is first called by the next
// raise. Raising copies nothing: removals wait until the outermost raise ends,
// additions wait in a side list.
#pragma once

#include <array>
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
    Remove([id](const Listener& l) { return l.id == id; });
  }
  template <class C>
  void RemoveListener(C* owner, void (C::*method)(Args...)) {
    const MethodId key = MethodKey(method);
    Remove([owner, &key](const Listener& l) { return l.owner == owner && l.method == key; });
  }
  // Removes the run-time listeners; the scene's wiring stays.
  void RemoveAllListeners() {
    const auto runtimeOnly = [](const Listener& l) { return !l.wired; };
    std::erase_if(added_, runtimeOnly);
    if (raising_ == 0) {
      std::erase_if(listeners_, runtimeOnly);
      return;
    }
    const unsigned long long now = ++clock_;
    for (Listener& l : listeners_)
      if (runtimeOnly(l) && l.removedAt == 0) l.removedAt = now;
  }

  // Scene wiring: kept by RemoveAllListeners.
  void Wire(Fn fn) { Add(std::move(fn), {}, {}, {}, true); }
  template <class C>
  void Wire(C* owner, void (C::*method)(Args...)) {
    Add(Bind(owner, method), owner, MethodKey(method), LivenessOf(owner), true);
  }

  void Invoke(Args... args) const {
    ++raising_;
    const unsigned long long began = ++clock_;
    // By index: the list neither grows nor shrinks while a raise runs.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      const Listener& l = listeners_[i];
      if (l.removedAt != 0 && l.removedAt < began) continue;
      if (l.liveness.serial != 0 && !HandleTable::Instance().Resolve(l.liveness)) continue;
      l.fn(args...);
    }
    if (--raising_ == 0) Settle();
  }
  size_t listenerCount() const {
    size_t count = added_.size();
    for (const Listener& l : listeners_) count += l.removedAt == 0;
    return count;
  }

 private:
  // A method pointer's bytes, compared to find the listener it was added as.
  using MethodId = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Listener {
    ListenerId id;
    Fn fn;
    const void* owner;
    MethodId method;
    HandleId liveness;
    bool wired;
    unsigned long long removedAt = 0;  // when removed during a raise; erased when the raises end
  };

  ListenerId Add(Fn fn, const void* owner, MethodId method, HandleId liveness, bool wired) {
    const ListenerId id = ++nextId_;
    (raising_ ? added_ : listeners_).push_back({id, std::move(fn), owner, method, liveness, wired});
    return id;
  }
  // Removes the first run-time listener that `matches`.
  template <class Match>
  void Remove(const Match& matches) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (!it->wired && it->removedAt == 0 && matches(*it)) {
        if (raising_ == 0) listeners_.erase(it);
        else it->removedAt = ++clock_;
        return;
      }
    for (auto it = added_.begin(); it != added_.end(); ++it)
      if (!it->wired && matches(*it)) {
        added_.erase(it);
        return;
      }
  }
  // After the outermost raise: drops what was removed and takes in what was added.
  void Settle() const {
    std::erase_if(listeners_, [](const Listener& l) { return l.removedAt != 0; });
    for (Listener& l : added_) listeners_.push_back(std::move(l));
    added_.clear();
  }
  template <class C>
  static Fn Bind(C* owner, void (C::*method)(Args...)) {
    return [owner, method](Args... a) { (owner->*method)(a...); };
  }
  template <class M>
  static MethodId MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodId));
    MethodId key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  template <class C>
  static HandleId LivenessOf(C* owner) {
    if constexpr (std::is_base_of_v<Tracked, C>) return static_cast<const Tracked*>(owner)->handleId();
    else return {};
  }

  // Mutable: a raise (const) settles the lists when it ends.
  mutable std::vector<Listener> listeners_;
  mutable std::vector<Listener> added_;  // added during a raise
  mutable int raising_ = 0;              // raises in progress (a listener may raise again)
  mutable unsigned long long clock_ = 0;  // orders raises and removals, to tell which raise a removal precedes
  ListenerId nextId_ = 0;
};

}  // namespace engine

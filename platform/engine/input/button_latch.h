// Buttons fed between frames and read during a frame, shared by the keyboard,
// pointer and touch layers. A press or release fed at any time takes effect at
// the next Latch() (the input phase of the next frame); "went down" and "went
// up" then hold for exactly that frame, "held" until the opposite change.
// Changes fed before one latch are spread over as many frames, one change a
// frame, so a press and release between two frames (a quick tap) still gives a
// frame with "went down" and a later one with "went up". A press of a held
// button (or a release of a free one) changes nothing.
//
// Only the changes are kept, as a count: the fed values that would change
// nothing are dropped when fed, so the rest alternate from the held state.
// The states' nodes come from the size pools, so a button first fed in play
// takes no heap call.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "platform/engine/objects/component_storage.h"

namespace engine {

template <class Name>
class ButtonLatch {
 public:
  template <class K>
  void Press(const K& key) { Feed(key, true); }
  template <class K>
  void Release(const K& key) { Feed(key, false); }

  void Latch() {
    for (auto& [key, state] : states_) {
      state.down = state.up = false;
      if (state.pendingChanges == 0) continue;
      --state.pendingChanges;
      state.held = !state.held;
      state.down = state.held;
      state.up = !state.held;
    }
  }

  template <class K>
  bool held(const K& key) const { return Read(key, &State::held); }
  template <class K>
  bool wentDown(const K& key) const { return Read(key, &State::down); }
  template <class K>
  bool wentUp(const K& key) const { return Read(key, &State::up); }

 private:
  struct State {
    bool held = false, down = false, up = false;
    // Changes fed and not yet latched; each flips `held`.
    unsigned pendingChanges = 0;
    // Where the button stands once they are all latched.
    bool fedHeld() const { return pendingChanges % 2 == 0 ? held : !held; }
  };

  template <class K>
  void Feed(const K& key, bool pressed) {
    auto it = states_.find(key);
    if (it == states_.end()) it = states_.emplace(Name(key), State{}).first;
    if (pressed != it->second.fedHeld()) ++it->second.pendingChanges;
  }
  template <class K>
  bool Read(const K& key, bool State::*flag) const {
    const auto it = states_.find(key);
    return it != states_.end() && it->second.*flag;
  }

  std::map<Name, State, std::less<>, component_storage::PoolAllocator<std::pair<const Name, State>>> states_;
};

}  // namespace engine

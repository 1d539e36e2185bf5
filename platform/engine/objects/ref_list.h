// A system's list of the components it steps every frame, walked without a
// copy: a walk may add members (they join the next walk) and remove members
// (the entry is emptied and the list compacted once no walk is running). A
// member destroyed without being removed reads as empty and is skipped.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/base/reserve_room.h"
#include "platform/engine/objects/handle.h"

namespace engine {

template <class T>
class RefList {
 public:
  void Add(T& item) { items_.emplace_back(&item); }
  void Remove(const T& item) {
    for (Ref<T>& ref : items_)
      if (ref.get() == &item) ref.reset();
    Compact();
  }
  // Calls `visit` on each live member, in the order they were added.
  template <class F>
  void ForEach(F&& visit) {
    ++walks_;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i)
      if (T* item = items_[i].get()) visit(*item);
    --walks_;
    Compact();
  }
  template <class F>
  void ForEach(F&& visit) const {
    for (const Ref<T>& ref : items_)
      if (T* item = ref.get()) visit(*item);
  }
  // Room for `count` more members with no heap call.
  void KeepRoom(size_t count) {
    ReserveRoom(items_, count);
  }
  bool Contains(const T& item) const {
    for (const Ref<T>& ref : items_)
      if (ref.get() == &item) return true;
    return false;
  }

 private:
  void Compact() {
    if (walks_ == 0) std::erase_if(items_, [](const Ref<T>& ref) { return !ref; });
  }
  std::vector<Ref<T>> items_;
  int walks_ = 0;
};

}  // namespace engine

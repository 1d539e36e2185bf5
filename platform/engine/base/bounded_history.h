// BoundedHistory<Entry>: the newest `capacity` entries in a ring, oldest first.
// A new entry is written over the oldest slot in place, so entries whose
// strings already have room are kept without allocating.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class Entry>
class BoundedHistory {
 public:
  // `prepare` runs once on every slot (to reserve room in it).
  template <class Prepare>
  BoundedHistory(std::size_t capacity, Prepare prepare) : slots_(capacity) {
    for (Entry& slot : slots_) prepare(slot);
  }

  // The slot for a new newest entry: the oldest one once the ring is full.
  // The caller assigns every field of it.
  Entry& Next() {
    Entry& slot = slots_[(first_ + count_) % slots_.size()];
    if (count_ < slots_.size())
      ++count_;
    else
      first_ = (first_ + 1) % slots_.size();
    return slot;
  }
  // The i-th kept entry, oldest first.
  const Entry& operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
  std::size_t size() const { return count_; }
  // Forgets the entries; their slots keep their room.
  void Clear() {
    first_ = 0;
    count_ = 0;
  }

 private:
  std::vector<Entry> slots_;
  std::size_t first_ = 0;  // the oldest kept entry
  std::size_t count_ = 0;
};

}  // namespace engine

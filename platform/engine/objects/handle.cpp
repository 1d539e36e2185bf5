#include "platform/engine/objects/handle.h"

#include <algorithm>

#include "platform/engine/base/reserve_room.h"

namespace engine {
namespace {
// A freed slot waits in the queue until this many others are free, so a slot
// is never handed out again at once.
constexpr size_t kReuseAfter = 1024;
}

// Never destroyed: objects held by statics of other files (a runtime kept by a
// benchmark, say) unregister their handles at exit, after any table destructor
// would have run.
HandleTable& HandleTable::Instance() {
  static HandleTable* table = new HandleTable;
  return *table;
}

HandleId HandleTable::Register(Tracked* item) {
  uint32_t index;
  if (freeCount_ > kReuseAfter) {
    index = PopFree();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  const uint64_t serial = nextSerial_++;
  slots_[index] = {item, serial};
  return {index, serial};
}

void HandleTable::Unregister(HandleId id) {
  if (id.index >= slots_.size() || slots_[id.index].serial != id.serial) return;
  slots_[id.index] = {};
  PushFree(id.index);
}

void HandleTable::PushFree(uint32_t index) {
  if (freeCount_ == freeRing_.size()) GrowFree(std::max<size_t>(64, 2 * freeRing_.size()));
  freeRing_[(freeHead_ + freeCount_) % freeRing_.size()] = index;
  ++freeCount_;
}

uint32_t HandleTable::PopFree() {
  const uint32_t index = freeRing_[freeHead_];
  freeHead_ = (freeHead_ + 1) % freeRing_.size();
  --freeCount_;
  return index;
}

// Lays the ring out afresh from its oldest entry in a buffer of `capacity`.
void HandleTable::GrowFree(size_t capacity) {
  std::vector<uint32_t> grown(capacity);
  for (size_t i = 0; i < freeCount_; ++i) grown[i] = freeRing_[(freeHead_ + i) % freeRing_.size()];
  freeRing_.swap(grown);
  freeHead_ = 0;
}

void HandleTable::KeepRoom(size_t count) {
  ReserveRoom(slots_, count);
  if (freeRing_.size() - freeCount_ < count) GrowFree(freeCount_ + count);
}

Tracked* HandleTable::Resolve(HandleId id) const {
  if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.serial == id.serial ? s.item : nullptr;
}

}  // namespace engine

#include "platform/engine/objects/handle.h"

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
  if (free_.size() > kReuseAfter) {
    index = free_.front();
    free_.pop_front();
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
  free_.push_back(id.index);
}

Tracked* HandleTable::Resolve(HandleId id) const {
  if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.serial == id.serial ? s.item : nullptr;
}

}  // namespace engine

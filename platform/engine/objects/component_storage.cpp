#include "platform/engine/objects/component_storage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/objects/memory_poison.h"

namespace engine::component_storage {
namespace {

constexpr std::size_t kGrain = 16;  // also every slot's alignment: blocks are made aligned to it
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kFirstBlockSlots = 32;
constexpr std::size_t kMostBlockSlots = 4096;
// Sizes up to this get their first block when the pools are made, at start:
// a size first used in play (a routine's frame, say) then takes no block from
// the heap there. Together these first blocks hold about 70 KB.
constexpr std::size_t kFirstBlockAtStartLargest = 256;

// One size's blocks: slots handed out in address order, freed slots reused last in, first out.
class Pool {
 public:
  // Room for the list of blocks of a long session (doubling to the most, then steady).
  Pool() { blocks_.reserve(16); }
  void Prepare(std::size_t slot) {
    if (blocks_.empty()) Grow(slot);
  }
  void* Take(std::size_t slot) {
    if (free_) {
      void* memory = free_;
      SNIPER_UNPOISON(memory, slot);
      free_ = *static_cast<void**>(memory);
      --freeCount_;
      return memory;
    }
    if (next_ == end_) Grow(slot);
    void* memory = next_;
    next_ += slot;
    SNIPER_UNPOISON(memory, slot);
    return memory;
  }
  void Give(void* memory, std::size_t slot) noexcept {
    *static_cast<void**>(memory) = free_;
    free_ = memory;
    ++freeCount_;
    SNIPER_POISON(memory, slot);
  }
  // A pool in use gets a new block when fewer than `count` slots are free; the
  // rest of the current block goes to the free list first, so none is lost.
  void KeepRoom(std::size_t slot, std::size_t count) {
    if (blocks_.empty() || freeCount_ + static_cast<std::size_t>(end_ - next_) / slot >= count) return;
    for (; next_ != end_; next_ += slot) {
      SNIPER_UNPOISON(next_, slot);
      Give(next_, slot);
    }
    Grow(slot);
  }

 private:
  void Grow(std::size_t slot) {
    const std::size_t slots = blocks_.empty() ? kFirstBlockSlots : std::min(kMostBlockSlots, 2 * blockSlots_);
    blocks_.emplace_back(new (std::align_val_t{kGrain}) std::byte[slots * slot]);
    blockSlots_ = slots;
    next_ = blocks_.back().get();
    end_ = next_ + slots * slot;
    SNIPER_POISON(next_, slots * slot);
  }

  struct BlockFree {
    void operator()(std::byte* block) const noexcept { ::operator delete[](block, std::align_val_t{kGrain}); }
  };
  std::vector<std::unique_ptr<std::byte[], BlockFree>> blocks_;
  std::size_t blockSlots_ = 0;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  void* free_ = nullptr;
  std::size_t freeCount_ = 0;
};

std::size_t SlotSize(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

// Never destroyed: components held by statics of other files are released at
// exit, after any destructor of this table would have run.
std::array<Pool, kLargest / kGrain>& Pools() {
  static auto* pools = [] {
    auto* made = new std::array<Pool, kLargest / kGrain>;
    for (std::size_t slot = kGrain; slot <= kFirstBlockAtStartLargest; slot += kGrain) (*made)[slot / kGrain - 1].Prepare(slot);
    return made;
  }();
  return *pools;
}

}  // namespace

void KeepRoom(std::size_t count) {
  auto& pools = Pools();
  for (std::size_t i = 0; i < pools.size(); ++i) pools[i].KeepRoom((i + 1) * kGrain, count);
}

void Prepare(std::size_t size) {
  if (size == 0 || size > kLargest) return;
  const std::size_t slot = SlotSize(size);
  Pools()[slot / kGrain - 1].Prepare(slot);
}

void* Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t slot = SlotSize(size);
  return Pools()[slot / kGrain - 1].Take(slot);
}

void Release(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (size > kLargest) {
    ::operator delete(memory);
    return;
  }
  const std::size_t slot = SlotSize(size);
  Pools()[slot / kGrain - 1].Give(memory, slot);
}

}  // namespace engine::component_storage

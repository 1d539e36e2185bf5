#include "platform/engine/physics/physics_memory.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>
#include <vector>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/memory_poison.h"

namespace engine::physics_memory {
namespace {

// Before each block, the number of bytes taken for it (header included): the
// library frees by pointer alone. Every block taken is 16-aligned (the size
// pools' slots are, and larger blocks are asked for so), and the header's size
// keeps the contents so too.
constexpr std::size_t kHeader = 16;
constexpr std::align_val_t kAlignment{kHeader};
// Blocks up to this (header included) come from the components' size pools.
constexpr std::size_t kPooledLargest = 1024;
// Larger ones are kept per power of two up to this; anything bigger goes back to the heap.
constexpr int kLargeShiftFirst = 11;
constexpr int kLargeShiftLast = 28;

// Freed large blocks of one power of two, linked through their headers. The
// headers stay readable: the leak checker follows no pointer kept in poisoned
// memory, and would take every block after the first for lost.
class LargeBlocks {
 public:
  void* Take(std::size_t bytes) {
    if (!free_) return ::operator new(bytes, kAlignment);
    std::byte* memory = free_;
    SNIPER_UNPOISON(memory + kHeader, bytes - kHeader);
    std::memcpy(&free_, memory, sizeof free_);
    return memory;
  }
  void Give(void* memory, std::size_t bytes) noexcept {
    std::memcpy(memory, &free_, sizeof free_);
    free_ = static_cast<std::byte*>(memory);
    SNIPER_POISON(free_ + kHeader, bytes - kHeader);
  }

 private:
  std::byte* free_ = nullptr;
};

// Never destroyed: the library's statics free their blocks at exit.
std::array<LargeBlocks, kLargeShiftLast - kLargeShiftFirst + 1>& Large() {
  static auto* blocks = new std::array<LargeBlocks, kLargeShiftLast - kLargeShiftFirst + 1>;
  return *blocks;
}

// The bytes taken for a block whose header and contents need `bytes`.
std::size_t TakenBytes(std::size_t bytes) {
  if (bytes <= kPooledLargest) return bytes;
  const std::size_t rounded = std::bit_ceil(bytes);
  return rounded <= (std::size_t{1} << kLargeShiftLast) ? rounded : bytes;
}

LargeBlocks* LargeClassOf(std::size_t taken) {
  if (taken <= kPooledLargest || !std::has_single_bit(taken) || taken > (std::size_t{1} << kLargeShiftLast))
    return nullptr;
  return &Large()[static_cast<std::size_t>(std::countr_zero(taken) - kLargeShiftFirst)];
}

void* AllocateForLibrary(std::size_t size, int alignment) { return Allocate(size, static_cast<std::size_t>(alignment)); }
void ReleaseForLibrary(void* memory) { Release(memory); }

}  // namespace

void Install() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(&AllocateForLibrary, &ReleaseForLibrary);
    return true;
  }();
  (void)installed;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  assert(alignment <= kHeader && "the physics pools align blocks to 16 bytes at most");
  (void)alignment;
  const std::size_t taken = TakenBytes(size + kHeader);
  void* base;
  if (taken <= kPooledLargest) base = component_storage::Allocate(taken);
  else if (LargeBlocks* blocks = LargeClassOf(taken)) base = blocks->Take(taken);
  else base = ::operator new(taken, kAlignment);
  std::memcpy(base, &taken, sizeof taken);
  return static_cast<std::byte*>(base) + kHeader;
}

void Release(void* memory) noexcept {
  if (!memory) return;
  void* base = static_cast<std::byte*>(memory) - kHeader;
  std::size_t taken;
  std::memcpy(&taken, base, sizeof taken);
  if (taken <= kPooledLargest) component_storage::Release(base, taken);
  else if (LargeBlocks* blocks = LargeClassOf(taken)) blocks->Give(base, taken);
  else ::operator delete(base, kAlignment);
}

void Keep(std::size_t size, std::size_t count) {
  std::vector<void*> blocks(count);
  for (void*& block : blocks) block = Allocate(size, kHeader);
  for (void* block : blocks) Release(block);
}

}  // namespace engine::physics_memory

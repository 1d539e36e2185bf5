// Memory for components (and routine frames). Each size (in steps of 16 bytes) has a pool of
// blocks that it fills in order and refills from its own free list, so the
// components of one type lie side by side instead of between the objects,
// names and lists allocated around them, and the frame loop's walk over a
// phase list reads memory mostly in order. Larger components use the heap.
// Blocks are kept for reuse and never returned to the system.
#pragma once

#include <cstddef>

namespace engine::component_storage {

void* Allocate(std::size_t size);
void Release(void* memory, std::size_t size) noexcept;

// A standard allocator drawing on the size pools (for containers' nodes).
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace engine::component_storage

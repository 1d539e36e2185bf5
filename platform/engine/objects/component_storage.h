// Memory for components, scene objects and their lists (and routine frames).
// Each size (in steps of 16 bytes) has a pool of blocks that it fills in order
// and refills from its own free list, so the components of one type lie side
// by side instead of between the objects, names and lists allocated around
// them, and the frame loop's walk over a phase list reads memory mostly in
// order. Larger sizes use the heap. Blocks are kept for reuse and never
// returned to the system.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::component_storage {

void* Allocate(std::size_t size);
void Release(void* memory, std::size_t size) noexcept;
// Gives every size in use room for `count` more with no heap call (for after a
// scene is built, so that play's first spawns find their slots).
void KeepRoom(std::size_t count);
// Gives `size` its first block now, for a type that play spawns and the scene
// does not build, so that KeepRoom keeps room for it too.
void Prepare(std::size_t size);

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

// A base that puts its type's objects in the size pools, so that one made in
// play takes no heap call.
struct PoolAllocated {
  static void* operator new(std::size_t size) { return Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept { Release(memory, size); }
};

// A list whose buffer comes from the size pools: a small list made in play
// (a spawned object's) takes no heap call.
template <class T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

}  // namespace engine::component_storage

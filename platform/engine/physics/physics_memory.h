// Memory for the physics library. Every block it asks for comes from size
// pools that keep freed blocks for reuse, so a world in play, whose nodes,
// contact lists and solver arrays come and go every step, stops calling the
// heap once each size has reached its busiest count. Small blocks share the
// components' pools; larger ones are kept per power of two. Single-threaded,
// like the physics itself.
#pragma once

#include <cstddef>

namespace engine::physics_memory {

// Makes these pools the physics library's allocator, for good. The first
// physics world calls it before it makes any of the library's objects; later
// calls do nothing.
void Install();

// A block of `size` bytes aligned to `alignment` (at most 16, all the library asks for).
void* Allocate(std::size_t size, std::size_t alignment);
// Gives a block back for reuse; a null pointer is ignored.
void Release(void* memory) noexcept;
// Makes sure `count` blocks of `size` bytes can be taken without a heap call.
void Keep(std::size_t size, std::size_t count);

}  // namespace engine::physics_memory

// Room kept in a list for what play adds before anything is removed, so that
// those additions take no heap call.
#pragma once

#include <cstddef>

namespace engine {

// What a scene load leaves room for: the objects and components play spawns
// beyond what it destroys, and their entries in the lists that track them.
inline constexpr std::size_t kSpawnRoom = 32;

// Grows `list` so that `count` more fit without growing it again.
template <class List>
void ReserveRoom(List& list, std::size_t count) {
  if (list.capacity() - list.size() < count) list.reserve(list.size() + count);
}

}  // namespace engine

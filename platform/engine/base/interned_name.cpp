#include "platform/engine/base/interned_name.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace engine {
namespace {

// An open-addressed table of views into the arena; a power of two, kept at
// most half full so that probes stay short.
constexpr std::size_t kSlots = 1024;
constexpr std::size_t kMostNames = kSlots / 2;
constexpr std::size_t kArenaBytes = 16 * 1024;

struct Table {
  std::array<std::string_view, kSlots> slots{};
  std::array<char, kArenaBytes> arena{};
  std::size_t names = 0;
  std::size_t arenaUsed = 0;
  std::set<std::string, std::less<>> overflow;  // once the arena or the table is full
};

// Never destroyed: names are read by what statics of other files release at exit.
Table& Names() {
  static auto* table = new Table;
  return *table;
}

}  // namespace

std::string_view InternedName(std::string_view name) {
  // An empty slot is an empty view, so an empty name is never stored.
  if (name.empty()) return {};
  Table& t = Names();
  std::size_t slot = std::hash<std::string_view>{}(name) & (kSlots - 1);
  for (; !t.slots[slot].empty(); slot = (slot + 1) & (kSlots - 1))
    if (t.slots[slot] == name) return t.slots[slot];
  if (t.names < kMostNames && name.size() <= kArenaBytes - t.arenaUsed) {
    char* copy = t.arena.data() + t.arenaUsed;
    std::memcpy(copy, name.data(), name.size());
    t.arenaUsed += name.size();
    ++t.names;
    return t.slots[slot] = std::string_view(copy, name.size());
  }
  return *t.overflow.emplace(name).first;
}

}  // namespace engine

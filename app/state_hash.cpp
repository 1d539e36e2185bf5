/*
 * Condenses the end state of a run into 16 hex digits for comparing runs. Position and health of
 * the characters go in first, then the coins preference and the save file's bytes; the order
 * counts, so the same values visited in another order give another hash.
 */
#include "app/state_hash.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/sniper_constants.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/preferences.h"
#include "world/enemy_health_manager.h"

namespace app {
namespace {

// 64-bit FNV-1a.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  // Hashes the bytes as they lie in memory, so T should be a plain number without padding.
  template <class T>
  void Value(const T& value) {
    Bytes(&value, sizeof value);
  }
  uint64_t hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string FinalStateHash(engine::Runtime& runtime) {
  Hasher h;
  for (EnemyHealthManager* character : runtime.FindAll<EnemyHealthManager>(true)) {
    const engine::Vec3 p = character->transform().position();
    h.Value(p.x);
    h.Value(p.y);
    h.Value(p.z);
    h.Value(character->m_Health);
  }
  h.Value(runtime.preferences().GetInt(SniperConstants::coins, 0));
  const std::optional<std::string> save = engine::ReadWholeFile(SniperConstants::dataFilepath(runtime.paths()));
  // A save that could not be read adds nothing.
  if (save) h.Bytes(save->data(), save->size());
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.hash()));
  return text;
}

}  // namespace app

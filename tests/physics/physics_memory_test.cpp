#include "platform/engine/physics/physics_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace memory = engine::physics_memory;

namespace {

// Sizes on both sides of the border between the shared small pools and the
// kept large blocks, and across two of the large blocks' powers of two.
constexpr std::size_t kSizes[] = {1, 24, 1008, 1009, 2033, 5000, 70000};

TEST(PhysicsMemoryTest, FreedBlocksAreHandedOutAgainForTheSameSize) {
  for (std::size_t size : kSizes) {
    void* first = memory::Allocate(size, 16);
    void* second = memory::Allocate(size, 16);
    memory::Release(first);
    memory::Release(second);
    // The last freed comes back first, then the one kept behind it.
    void* again = memory::Allocate(size, 16);
    void* againAfter = memory::Allocate(size, 16);
    EXPECT_EQ(again, second) << size << " bytes";
    EXPECT_EQ(againAfter, first) << size << " bytes";
    memory::Release(again);
    memory::Release(againAfter);
  }
}

TEST(PhysicsMemoryTest, LiveBlocksAreAlignedAndKeepTheirContents) {
  std::vector<void*> blocks;
  for (int round = 0; round < 3; ++round)
    for (std::size_t size : kSizes) {
      void* block = memory::Allocate(size, 16);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size << " bytes";
      std::memset(block, static_cast<int>(blocks.size() & 0xff), size);
      blocks.push_back(block);
    }
  // Every byte of every block still holds its own mark: no two overlap.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const std::size_t size = kSizes[i % std::size(kSizes)];
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    for (std::size_t b = 0; b < size; ++b)
      ASSERT_EQ(bytes[b], static_cast<unsigned char>(i & 0xff)) << "block " << i << ", byte " << b;
  }
  for (void* block : blocks) memory::Release(block);
  memory::Release(nullptr);
}

}  // namespace

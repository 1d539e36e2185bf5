#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/headless_fixture.h"

namespace {
// Components of three sizes: a small one, one that needs 16-byte alignment,
// and one too large for the pools. Each fills its payload with its own mark.
template <size_t Bytes, size_t Align>
struct Marked : engine::Component {
  explicit Marked(unsigned char m) : mark(m) { std::memset(payload, m, Bytes); }
  bool Intact() const {
    for (size_t i = 0; i < Bytes; ++i)
      if (payload[i] != mark) return false;
    return true;
  }
  unsigned char mark;
  alignas(Align) unsigned char payload[Bytes];
};
using Small = Marked<20, 1>;  // a size between two steps of the pools
using Aligned = Marked<48, 16>;
using Large = Marked<4000, 8>;

class ComponentStorageTest : public HeadlessTest {};

template <class T>
bool IsAligned(const T* t) {
  return reinterpret_cast<uintptr_t>(t) % alignof(T) == 0;
}
}  // namespace

TEST_F(ComponentStorageTest, ComponentsOfEverySizeKeepTheirOwnMemoryThroughDestroysAndReuse) {
  std::vector<Small*> small;
  std::vector<Aligned*> aligned;
  std::vector<Large*> large;
  auto add = [&](int i) {
    engine::SceneObject* o = runtime().CreateObject("o");
    const auto mark = static_cast<unsigned char>(i % 251 + 1);
    small.push_back(o->AddComponent<Small>(mark));
    aligned.push_back(o->AddComponent<Aligned>(mark));
    large.push_back(o->AddComponent<Large>(mark));
  };
  // More than one block of each pool, then every other object destroyed and as many added again.
  for (int i = 0; i < 300; ++i) add(i);
  for (int i = 0; i < 300; i += 2) runtime().Destroy(&small[i]->object());
  StepFrames(1);
  for (int i = 0; i < 300; i += 2) small[i] = nullptr, aligned[i] = nullptr, large[i] = nullptr;
  for (int i = 300; i < 450; ++i) add(i);
  StepFrames(1);

  for (size_t i = 0; i < small.size(); ++i) {
    if (!small[i]) continue;
    SCOPED_TRACE(i);
    EXPECT_TRUE(small[i]->Intact());
    EXPECT_TRUE(aligned[i]->Intact());
    EXPECT_TRUE(large[i]->Intact());
    EXPECT_TRUE(IsAligned(aligned[i]));
    EXPECT_TRUE(IsAligned(small[i]) && IsAligned(large[i]));
    EXPECT_EQ(small[i]->object().GetComponent<Aligned>(), aligned[i]);
  }
}

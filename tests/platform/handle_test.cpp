#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless_fixture.h"

using engine::Ref;
using engine::SceneObject;

namespace {
class HandleTest : public HeadlessTest {};
}  // namespace

// Enough objects made and destroyed in waves that freed slots are handed out
// again, many times over, while handles to the old objects are still held.
TEST_F(HandleTest, HandlesToDestroyedObjectsStayEmptyWhileTheirSlotsAreReused) {
  std::vector<Ref<SceneObject>> destroyed;
  std::vector<std::pair<Ref<SceneObject>, SceneObject*>> alive;
  for (int wave = 0; wave < 8; ++wave) {
    for (int i = 0; i < 700; ++i) {
      SceneObject* o = runtime().CreateObject("o");
      if (i % 3 == 0) alive.emplace_back(o, o);
      else {
        destroyed.emplace_back(o);
        runtime().Destroy(o);
      }
    }
    StepFrames(1);
  }
  for (const Ref<SceneObject>& ref : destroyed) ASSERT_FALSE(ref);
  for (const auto& [ref, object] : alive) ASSERT_EQ(ref.get(), object);
}

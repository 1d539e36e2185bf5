#include "tests/support/headless_fixture.h"

namespace {
struct Late : engine::System {
  explicit Late(engine::Runtime&) {}
  int inputs = 0;
  void OnInput() override { ++inputs; }
};
// Reaches a system nobody made yet from inside its own frame hook, as a
// callback run by one system (an ad closing, a tween ending) may do.
struct Early : engine::System {
  explicit Early(engine::Runtime& runtime) : runtime_(runtime) {}
  void OnInput() override { runtime_.system<Late>(); }
  engine::Runtime& runtime_;
};
}  // namespace

using SystemTest = HeadlessTest;

TEST_F(SystemTest, ASystemCreatedDuringTheSystemsWalkJoinsItSafely) {
  // Enough systems first that adding one more moves the list's storage.
  struct Filler : engine::System {};
  for (int i = 0; i < 15; ++i) runtime().AddSystem(std::make_unique<Filler>());
  runtime().system<Early>();
  StepFrames(3);
  ASSERT_NE(runtime().findSystem<Late>(), nullptr);
  EXPECT_EQ(runtime().findSystem<Late>()->inputs, 3);  // walked in the frame that made it
}

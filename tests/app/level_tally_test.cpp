// The run's count of ended levels: once per load of a scene, a reload counting anew.
#include "app/level_tally.h"
#include "tests/support/headless_fixture.h"

using LevelTallyTest = HeadlessTest;

TEST_F(LevelTallyTest, CountsEachLoadOfTheSceneOnceWhenItsLevelEnds) {
  runtime().scenes().Register({2, "GamePlay", [](engine::Runtime&) {}});
  runtime().scenes().LoadScene(2);
  app::LevelTally tally;
  tally.Observe(runtime().scenes(), false);
  EXPECT_EQ(tally.ended(), 0) << "a level still running";
  tally.Observe(runtime().scenes(), true);
  tally.Observe(runtime().scenes(), true);
  EXPECT_EQ(tally.ended(), 1) << "one level's panel seen on many frames";
  runtime().scenes().LoadScene(2);  // replayed
  tally.Observe(runtime().scenes(), false);
  tally.Observe(runtime().scenes(), true);
  EXPECT_EQ(tally.ended(), 2);
}

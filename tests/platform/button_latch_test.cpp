#include "platform/engine/input/button_latch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a button reads in each frame after `fed` (true: press, false: release)
// was fed before the first latch: "D" went down, "U" went up, "H" held, "-" free.
std::vector<std::string> FramesAfter(const std::vector<bool>& fed, int frames) {
  engine::ButtonLatch<std::string> latch;
  for (bool pressed : fed) pressed ? latch.Press("Fire1") : latch.Release("Fire1");
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    latch.Latch();
    const bool down = latch.wentDown("Fire1"), up = latch.wentUp("Fire1"), held = latch.held("Fire1");
    seen.push_back(down ? "D" : up ? "U" : held ? "H" : "-");
  }
  return seen;
}

}  // namespace

TEST(ButtonLatch, ChangesFedBetweenFramesAreSpreadOneAFrameAndRepeatsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<bool> fed;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"press", {true}, {"D", "H", "H"}},
      {"quick tap", {true, false}, {"D", "U", "-"}},
      {"release of a free button", {false}, {"-", "-"}},
      {"press of a held button", {true, true, true}, {"D", "H", "H"}},
      {"repeats between changes", {true, true, false, false, true}, {"D", "U", "D", "H"}},
      {"two taps", {true, false, true, false}, {"D", "U", "D", "U", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FramesAfter(c.fed, static_cast<int>(c.frames.size())), c.frames);
  }
}

TEST(ButtonLatch, AChangeFedWhileEarlierOnesWaitJoinsTheirQueue) {
  engine::ButtonLatch<std::string> latch;
  latch.Press("Fire1");
  latch.Release("Fire1");
  latch.Latch();
  EXPECT_TRUE(latch.wentDown("Fire1"));
  // The release still waits, so a press now comes after it, not instead of it.
  latch.Press("Fire1");
  latch.Latch();
  EXPECT_TRUE(latch.wentUp("Fire1"));
  latch.Latch();
  EXPECT_TRUE(latch.wentDown("Fire1"));
  // A release fed after a press that already took effect is one change.
  latch.Release("Fire1");
  latch.Latch();
  EXPECT_TRUE(latch.wentUp("Fire1"));
  EXPECT_FALSE(latch.held("Fire1"));
  EXPECT_FALSE(latch.held("Unfed"));
}

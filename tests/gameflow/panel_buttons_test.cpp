// Every button of every result and pause panel state of the shipped gameplay
// scene, pressed through the UI pointer where it is drawn: each press leads on
// to another panel or scene, and the coins move only by the reward the win
// pays (200 on the first level, won by a head shot) and by one doubled claim.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/shipped_gameplay.h"

using PanelButtonsTest = ShippedGameplayTest;
using namespace panel_button;

namespace {

struct Walk {
  PanelState from;
  const char* shownFirst;
  // Each button pressed, and what the player sees after the press.
  std::vector<std::pair<const char*, const char*>> presses;
  int coins;
  int levelsUnlocked;
};

}  // namespace

TEST_F(PanelButtonsTest, EveryPanelButtonLeadsOnAndTheCoinsMoveOnlyByTheRewardAndOneClaim) {
  const Walk walks[] = {
      {PanelState::Complete, "complete", {{kNext, "level selection"}}, 200, 2},
      {PanelState::Complete, "complete", {{kReplay, "level replayed"}}, 200, 2},
      {PanelState::Complete, "complete", {{kMenu, "main menu"}}, 200, 2},
      {PanelState::Complete, "complete", {{kDouble, "complete + claim"}}, 200, 2},
      {PanelState::Claim, "complete + claim", {{kClaim, "complete"}, {kDouble, "complete"}, {kNext, "level selection"}}, 600, 2},
      {PanelState::Claim, "complete + claim", {{kClaim, "complete"}, {kReplay, "level replayed"}}, 600, 2},
      {PanelState::Claim, "complete + claim", {{kClaim, "complete"}, {kMenu, "main menu"}}, 600, 2},
      {PanelState::NoVideo, "complete + no video", {{kNoVideoOk, "complete"}, {kNext, "level selection"}}, 200, 2},
      {PanelState::NoVideo, "complete + no video", {{kNoVideoOk, "complete"}, {kReplay, "level replayed"}}, 200, 2},
      {PanelState::FailWithVideo, "fail + skip offer", {{kSkip, "level selection"}}, 0, 2},
      {PanelState::FailWithVideo, "fail + skip offer", {{kNoThanks, "fail + failed"}, {kRetry, "level replayed"}}, 0, 1},
      {PanelState::FailWithVideo, "fail + skip offer", {{kNoThanks, "fail + failed"}, {kFailMenu, "main menu"}}, 0, 1},
      {PanelState::FailWithoutVideo, "fail + failed", {{kRetry, "level replayed"}}, 0, 1},
      {PanelState::FailWithoutVideo, "fail + failed", {{kFailMenu, "main menu"}}, 0, 1},
      {PanelState::Pause, "hud + pause", {{kResume, "hud"}, {kPause, "hud + pause"}, {kPauseMenu, "main menu"}}, 0, 1},
  };
  for (const Walk& walk : walks) [&] {
    SCOPED_TRACE(std::string(walk.shownFirst) + ", then " + walk.presses.back().first);
    Reach(walk.from);
    ASSERT_EQ(Showing(), walk.shownFirst);
    for (const auto& [button, shown] : walk.presses) {
      Press(button);
      ASSERT_EQ(Showing(), shown) << "after pressing " << button;
    }
    EXPECT_EQ(Coins(), walk.coins);
    EXPECT_EQ(SavedLevelsUnlocked(), walk.levelsUnlocked);
  }();
}

/*
 * Drives the local ad service through stepped time and checks what it shows, what it logs and how
 * often a rewarded video's callback runs. The fixture installs the service with two-second cards;
 * its tests step time short of that length or past it, then compare the recorded answers. The last
 * answer may come from the countdown, from closing the card or straight from a refused call, and
 * all of them land in the same list. One test stands outside the fixture and puts the service
 * without ads into a bare runtime of its own.
 */
#include <vector>

#include "platform/ads.h"
#include "platform/no_ad_service.h"
#include "tests/support/headless_fixture.h"

using engine::AdCardKind;
using engine::LocalAdService;

namespace {
class AdsTest : public HeadlessTest {
 protected:
  // The runtime takes the service over through the unique_ptr, so the test looks it up again and
  // keeps only a borrowed pointer.
  AdsTest() {
    engine::AdSettings settings;
    settings.cardSeconds = 2.f;
    runtime().AddSystem(std::make_unique<LocalAdService>(runtime(), settings));
    ads = runtime().findSystem<LocalAdService>();
  }
  // Shows a rewarded video at placement 5 and records every completion call.
  void ShowRewarded() {
    // Answers are appended rather than kept as one flag, so a callback that ran twice would show
    // as an extra element.
    ads->ShowRewardedVideo(5, [this](bool rewarded) { calls.push_back(rewarded); });
  }
  LocalAdService* ads;
  std::vector<bool> calls;
};
}  // namespace

TEST_F(AdsTest, TheGameFindsTheServiceThroughItsInterfaceAndEveryCallIsLogged) {
  engine::AdService* service = runtime().findSystem<engine::AdService>();
  ASSERT_EQ(service, ads);
  service->RegisterTestDevice("device-7");
  service->Initialize(true);
  service->ShowBanner(3);
  EXPECT_TRUE(ads->bannerShown());
  EXPECT_EQ(ads->bannerPlacement(), 3);
  service->HideBanner();
  EXPECT_FALSE(ads->bannerShown());
  EXPECT_TRUE(ads->initialized());
  EXPECT_TRUE(ads->userConsent());
  EXPECT_EQ(ads->testDevices(), std::vector<std::string>{"device-7"});
  std::vector<std::string> notes;
  // Other code may write to the same log, so only the ad lines are kept; comparing the whole list
  // then checks both their order and their number.
  for (const engine::LogEntry& e : engine::Log::Entries())
    if (e.message.starts_with("ads: ")) notes.push_back(e.message);
  EXPECT_EQ(notes, (std::vector<std::string>{"ads: register test device \"device-7\"", "ads: initialise, consent yes",
                                             "ads: show banner 3", "ads: hide banner"}));
}

TEST_F(AdsTest, ARewardedVideoWatchedToItsEndRewardsOnceAfterItsCountdownInRealTime) {
  ads->LoadRewardedVideo(5);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable(4));
  ASSERT_TRUE(ads->IsRewardedVideoAvailable(5));
  time().timeScale = 0.f;  // the card counts real seconds
  ShowRewarded();
  ASSERT_TRUE(ads->card());
  EXPECT_EQ(ads->card()->kind, AdCardKind::RewardedVideo);
  EXPECT_EQ(ads->card()->placement, 5);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable(5));  // not while one shows
  StepSeconds(1.9f);
  EXPECT_TRUE(calls.empty());
  // 1.9 of the card's 2 seconds have passed, so about 0.1 is left; the tolerance allows for time
  // advancing in whole frames.
  EXPECT_NEAR(ads->card()->secondsLeft, 0.1f, 0.02f);
  StepSeconds(0.2f);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_FALSE(ads->card());
  // Three more seconds would bring out a second completion if the finished card were still
  // counting.
  StepSeconds(3.f);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_TRUE(LogContains("ads: rewarded video 5 closed, rewarded: yes"));
  EXPECT_TRUE(ads->IsRewardedVideoAvailable(5));
}

TEST_F(AdsTest, ClosingEarlyOrHavingNoVideoCompletesOnceWithoutAReward) {
  ShowRewarded();  // nothing loaded
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_FALSE(ads->card());

  ads->LoadRewardedVideo(5);
  // The setting is changed after the load, so a loaded placement must still answer no while videos
  // are switched off.
  ads->settings().rewardedVideoAvailable = false;
  EXPECT_FALSE(ads->IsRewardedVideoAvailable(5));
  ShowRewarded();
  EXPECT_EQ(calls, (std::vector<bool>{false, false}));

  ads->settings().rewardedVideoAvailable = true;
  ShowRewarded();
  ShowRewarded();  // a second one while the first shows
  // The first call opened a card and has not answered yet; the third false belongs to the second
  // call, refused because a card was already up.
  EXPECT_EQ(calls, (std::vector<bool>{false, false, false}));
  StepSeconds(0.5f);
  ads->CloseCard();
  // Closing at 0.5 of 2 seconds adds the fourth false, and running on past the old end of the
  // countdown must add no fifth.
  EXPECT_EQ(calls, (std::vector<bool>{false, false, false, false}));
  StepSeconds(3.f);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(AdsTest, AnInterstitialShowsACardThatClosesItselfAndBlocksAnotherMeanwhile) {
  ads->ShowInterstitial(4);
  ads->ShowInterstitial(7);
  ASSERT_TRUE(ads->card());
  EXPECT_EQ(ads->card()->kind, AdCardKind::Interstitial);
  EXPECT_EQ(ads->card()->placement, 4);
  EXPECT_TRUE(LogContains("ads: interstitial 7 not shown, an ad is already on screen"));
  StepSeconds(2.1f);
  // The refused placement 7 is dropped, not queued: once placement 4 closes, no card follows it.
  EXPECT_FALSE(ads->card());
  EXPECT_TRUE(LogContains("ads: interstitial 4 closed"));
}

// A deployment without ads takes every call and answers each with no ad: no
// card, no banner strip, no video, and the video's callback at once, unrewarded.
TEST(NoAdService, EveryCallIsAnsweredAsNoAdAvailable) {
  engine::Runtime runtime;
  runtime.AddSystem(std::make_unique<engine::NoAdService>());
  engine::AdService* ads = runtime.findSystem<engine::AdService>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(runtime.findSystem<LocalAdService>(), nullptr) << "nothing for the window to draw";
  engine::Log::Clear();
  ads->RegisterTestDevice("device-7");
  ads->Initialize(true);
  ads->ShowBanner(0);
  ads->ShowInterstitial(3);
  ads->LoadRewardedVideo(5);
  EXPECT_FALSE(ads->IsRewardedVideoAvailable(5));
  std::vector<bool> calls;
  ads->ShowRewardedVideo(5, [&](bool rewarded) { calls.push_back(rewarded); });
  ads->HideBanner();
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_FALSE(ads->ShowingFullScreenAd());
  EXPECT_EQ(runtime.screen().reservedBottom, 0.f);
  int notes = 0;
  for (const engine::LogEntry& e : engine::Log::Entries()) {
    if (!e.message.starts_with("ads: ")) continue;
    ++notes;
    EXPECT_EQ(e.message.find("ads: show"), std::string::npos) << e.message;
  }
  // The seven commands leave one note apiece, while the two questions, IsRewardedVideoAvailable
  // and ShowingFullScreenAd, leave none.
  EXPECT_EQ(notes, 7);
}

TEST_F(AdsTest, WhileTheBannerShowsItsStripAlongTheBottomIsKeptFree) {
  ads->ShowBanner(0);
  EXPECT_EQ(runtime().screen().reservedBottom, engine::kAdBannerUnits);
  ads->HideBanner();
  EXPECT_EQ(runtime().screen().reservedBottom, 0.f);
}

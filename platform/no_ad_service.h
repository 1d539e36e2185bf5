// The ad service of a deployment without ads: it takes every call the game
// makes and answers each one as "no ad available". Nothing is drawn, no card
// waits to close, a rewarded video is never available and its completion
// callback runs at once with no reward. Each call is written to the log as an
// "ads: ..." line saying so.
#pragma once

#include "platform/ads.h"

namespace engine {

class NoAdService : public AdService {
 public:
  void Initialize(bool userConsent) override;
  void RegisterTestDevice(const std::string& deviceId) override;
  void ShowBanner(int placement) override;
  void HideBanner() override;
  void ShowInterstitial(int placement) override;
  void LoadRewardedVideo(int placement) override;
  bool IsRewardedVideoAvailable(int placement) const override;
  void ShowRewardedVideo(int placement, RewardedVideoClosed onClosed) override;
  bool ShowingFullScreenAd() const override { return false; }
};

}  // namespace engine

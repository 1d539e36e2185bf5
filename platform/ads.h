// The ad-mediation service. AdService is the interface the game calls, by
// placement index (a slot of the service's own configuration); the game finds
// it with runtime.findSystem<AdService>() and skips its ad calls when there is
// none. LocalAdService is the implementation used here: it shows nothing
// itself, writes every call to the log as an "ads: ..." line and keeps what is
// on screen as state the window draws as placeholders (a banner strip, a
// full-screen card with a countdown and a close button).
//
// Show calls return at once. A full-screen card (interstitial or rewarded
// video) stays up until its close button is pressed (CloseCard) or its
// countdown of AdSettings::cardSeconds of real time ends, which a headless run
// relies on to get past it; the countdown runs in the input phase of each frame,
// and so does the rewarded video's completion callback. Only one card shows at
// a time. A card takes no press in its first kCardPressGuardSeconds: a press
// that soon was aimed at what lay where the card came up.
//
// While its banner shows, the local service keeps the banner's strip along the
// bottom of the screen free (Screen::reservedBottom), so the canvas fits above
// it and no panel, button or text lies under the banner.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/objects/runtime.h"

namespace engine {

class AdService : public System {
 public:
  // Runs exactly once per ShowRewardedVideo call: `rewarded` is true when the
  // video played to its end, false when it was closed early or could not show.
  using RewardedVideoClosed = std::function<void(bool rewarded)>;

  virtual void Initialize(bool userConsent) = 0;
  virtual void RegisterTestDevice(const std::string& deviceId) = 0;
  virtual void ShowBanner(int placement) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial(int placement) = 0;
  virtual void LoadRewardedVideo(int placement) = 0;
  virtual bool IsRewardedVideoAvailable(int placement) const = 0;
  // Callers that may be gone when `onClosed` runs should capture a Ref, not a pointer.
  virtual void ShowRewardedVideo(int placement, RewardedVideoClosed onClosed) = 0;
  // An interstitial or a rewarded video covers the screen now.
  virtual bool ShowingFullScreenAd() const = 0;
};

struct AdSettings {
  // Whether the mediation has a rewarded video to offer once one was loaded.
  bool rewardedVideoAvailable = true;
  // Real seconds a full-screen card stays up before it closes by itself.
  float cardSeconds = 5.f;
};

enum class AdCardKind { Interstitial, RewardedVideo };

// The height of the banner's strip, in canvas units.
inline constexpr float kAdBannerUnits = 90.f;
// Real seconds after a card appears during which a press does not reach it.
inline constexpr float kCardPressGuardSeconds = 0.5f;

// A full-screen ad on show.
struct AdCard {
  AdCardKind kind = AdCardKind::Interstitial;
  int placement = 0;
  float secondsLeft = 0.f;
  float secondsShown = 0.f;
  // Whether a press that starts now is the card's.
  bool takesPresses() const { return secondsShown >= kCardPressGuardSeconds; }
};

class LocalAdService : public AdService {
 public:
  explicit LocalAdService(Runtime& runtime, AdSettings settings = {});

  void Initialize(bool userConsent) override;
  void RegisterTestDevice(const std::string& deviceId) override;
  void ShowBanner(int placement) override;
  void HideBanner() override;
  void ShowInterstitial(int placement) override;
  void LoadRewardedVideo(int placement) override;
  // True when the setting offers videos, one was loaded for `placement` and no card is up.
  bool IsRewardedVideoAvailable(int placement) const override;
  // Without an available video, `onClosed` runs at once with false.
  void ShowRewardedVideo(int placement, RewardedVideoClosed onClosed) override;
  bool ShowingFullScreenAd() const override { return card_.has_value(); }

  AdSettings& settings() { return settings_; }

  // State for the window's placeholders.
  bool initialized() const { return initialized_; }
  bool userConsent() const { return userConsent_; }
  const std::vector<std::string>& testDevices() const { return testDevices_; }
  bool bannerShown() const { return bannerPlacement_.has_value(); }
  // The banner's placement; only meaningful while bannerShown().
  int bannerPlacement() const { return bannerPlacement_.value_or(0); }
  const std::optional<AdCard>& card() const { return card_; }

  // The card's close button: a rewarded video closed this way gives no reward.
  void CloseCard();

  void OnInput() override;

 private:
  bool HasVideoFor(int placement) const;
  void Close(bool watchedToTheEnd);

  Runtime& runtime_;
  AdSettings settings_;
  bool initialized_ = false;
  bool userConsent_ = false;
  std::vector<std::string> testDevices_;
  std::optional<int> bannerPlacement_;
  std::set<int> loadedRewardedVideos_;
  std::optional<AdCard> card_;
  RewardedVideoClosed onCardClosed_;
};

}  // namespace engine

/*
 * Runs ads as a single on-screen card timed by the frame clock. Showing an ad fills the card,
 * OnInput counts its seconds down, and Close empties it and tells a rewarded video's callback how
 * it ended. While a card is up, no second ad starts.
 */
#include "platform/ads.h"

#include <utility>

#include "platform/ad_notes.h"

namespace engine {
using ad_notes::Note;
using ad_notes::YesNo;

LocalAdService::LocalAdService(Runtime& runtime, AdSettings settings)
    : runtime_(runtime), settings_(settings) {}

void LocalAdService::Initialize(bool userConsent) {
  initialized_ = true;
  userConsent_ = userConsent;
  Note("initialise, consent ", YesNo(userConsent));
}

void LocalAdService::RegisterTestDevice(const std::string& deviceId) {
  testDevices_.push_back(deviceId);
  Note("register test device \"", deviceId, "\"");
}

void LocalAdService::ShowBanner(int placement) {
  bannerPlacement_ = placement;
  runtime_.screen().reservedBottom = kAdBannerUnits;
  Note("show banner ", placement);
}

void LocalAdService::HideBanner() {
  bannerPlacement_.reset();
  runtime_.screen().reservedBottom = 0.f;
  Note("hide banner");
}

void LocalAdService::ShowInterstitial(int placement) {
  if (card_) {
    Note("interstitial ", placement, " not shown, an ad is already on screen");
    return;
  }
  card_ = AdCard{AdCardKind::Interstitial, placement, settings_.cardSeconds};
  Note("show interstitial ", placement);
}

void LocalAdService::LoadRewardedVideo(int placement) {
  loadedRewardedVideos_.insert(placement);
  Note("load rewarded video ", placement);
}

// Showing a video leaves its placement in the loaded set, so one load serves repeated showings,
// each once the previous card is gone.
bool LocalAdService::HasVideoFor(int placement) const {
  return settings_.rewardedVideoAvailable && loadedRewardedVideos_.contains(placement) && !card_;
}

bool LocalAdService::IsRewardedVideoAvailable(int placement) const {
  const bool available = HasVideoFor(placement);
  Note("rewarded video ", placement, " available: ", YesNo(available));
  return available;
}

void LocalAdService::ShowRewardedVideo(int placement, RewardedVideoClosed onClosed) {
  if (!HasVideoFor(placement)) {
    Note("rewarded video ", placement, " not shown, none available");
    // A refused video still answers its caller, at once and before this call returns.
    if (onClosed) onClosed(false);
    return;
  }
  card_ = AdCard{AdCardKind::RewardedVideo, placement, settings_.cardSeconds};
  onCardClosed_ = std::move(onClosed);
  Note("show rewarded video ", placement);
}

void LocalAdService::CloseCard() {
  if (card_) Close(false);
}

void LocalAdService::Close(bool watchedToTheEnd) {
  // Card and callback move into locals first, so a callback that shows another ad finds the slot
  // free and its new state is not wiped afterwards.
  const AdCard card = *card_;
  card_.reset();
  RewardedVideoClosed onClosed = std::move(onCardClosed_);
  onCardClosed_ = nullptr;
  if (card.kind == AdCardKind::Interstitial) {
    Note("interstitial ", card.placement, " closed");
    return;
  }
  Note("rewarded video ", card.placement, " closed, rewarded: ", YesNo(watchedToTheEnd));
  if (onClosed) onClosed(watchedToTheEnd);
}

void LocalAdService::OnInput() {
  if (!card_) return;
  // Unscaled time keeps the card running while the game is paused: with 2 seconds left and frames
  // of 0.5, the fourth frame closes it as watched.
  card_->secondsLeft -= runtime_.time().unscaledDeltaTime;
  card_->secondsShown += runtime_.time().unscaledDeltaTime;
  if (card_->secondsLeft <= 0.f) Close(true);
}

}  // namespace engine

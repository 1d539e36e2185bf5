/*
 * Stands in for an ad provider by turning calls into log lines and a little state: a banner
 * placement, the placements with a loaded video, and at most one full-screen card. Interstitials
 * and rewarded videos share that card, so either one blocks the other. A show call puts the card
 * up, OnInput counts it down, and Close takes it down and reports a video's outcome to its
 * callback.
 */
#include "platform/ads.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "platform/engine/base/log.h"

namespace engine {
namespace {
// Each line is put together in one kept buffer, so a note allocates nothing once it has room.
void Append(std::string& line, std::string_view part) { line += part; }
// to_chars writes no terminator, so the returned pointer marks the end. The longest 32-bit value,
// -2147483648, takes 11 of the 16 characters.
void Append(std::string& line, int number) {
  char digits[16];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}
std::string& NoteLine() {
  static std::string line = [] {
    std::string room;
    room.reserve(128);
    return room;
  }();
  return line;
}
template <class... Parts>
void Note(const Parts&... parts) {
  std::string& line = NoteLine();
  line.assign("ads: ");
  (Append(line, parts), ...);
  Log::Info(line);
}
const char* YesNo(bool b) { return b ? "yes" : "no"; }
}  // namespace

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
  Note("show banner ", placement);
}

void LocalAdService::HideBanner() {
  bannerPlacement_.reset();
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
  // Showing a video does not take its placement out of this set, so one load serves every later
  // show.
  loadedRewardedVideos_.insert(placement);
  Note("load rewarded video ", placement);
}

// Kept apart from IsRewardedVideoAvailable so that ShowRewardedVideo can make the same check
// without writing an extra log line.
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

// Needs a card to be up. The card and callback leave the members before the callback runs, so a
// callback that shows another ad keeps its new card and callback.
void LocalAdService::Close(bool watchedToTheEnd) {
  const AdCard card = *card_;
  card_.reset();
  RewardedVideoClosed onClosed = std::move(onCardClosed_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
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
  // At 0.5 s per frame, a 5 s card closes in the tenth frame. Running out counts as watched to the
  // end, a flag that interstitials ignore.
  card_->secondsLeft -= runtime_.time().unscaledDeltaTime;
  if (card_->secondsLeft <= 0.f) Close(true);
}

}  // namespace engine

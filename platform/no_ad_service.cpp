/*
 * Each request gets its negative answer immediately: a line through Note, plus a false result or
 * callback where the caller expects one. No state is kept, so calls may come in any order.
 */
#include "platform/no_ad_service.h"

#include "platform/ad_notes.h"

namespace engine {
using ad_notes::Note;

void NoAdService::Initialize(bool userConsent) { Note("initialise, consent ", ad_notes::YesNo(userConsent), ", no ads in this deployment"); }

void NoAdService::RegisterTestDevice(const std::string& deviceId) { Note("test device \"", deviceId, "\" not needed, no ads"); }

void NoAdService::ShowBanner(int placement) { Note("banner ", placement, ": no ad available"); }

void NoAdService::HideBanner() {}

void NoAdService::ShowInterstitial(int placement) { Note("interstitial ", placement, ": no ad available"); }

void NoAdService::LoadRewardedVideo(int placement) { Note("rewarded video ", placement, ": no ad available to load"); }

bool NoAdService::IsRewardedVideoAvailable(int placement) const {
  Note("rewarded video ", placement, " available: no");
  return false;
}

void NoAdService::ShowRewardedVideo(int placement, RewardedVideoClosed onClosed) {
  Note("rewarded video ", placement, ": no ad available");
  // The callback runs before this call returns, so the caller must be ready for the result
  // beforehand; an empty callback is skipped.
  if (onClosed) onClosed(false);
}

}  // namespace engine

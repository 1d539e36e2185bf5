// How each kind of timeline track acts on its bound object while a player
// plays (the rules are in timeline.h). One TrackRun exists per track per play.
#pragma once

#include <memory>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/timeline/timeline.h"

namespace engine {

// From the size pools (as are the runs' lists), so a play started in play takes no heap call.
class TrackRun : public component_storage::PoolAllocated {
 public:
  virtual ~TrackRun() = default;
  // Applies the track at `now`; `previous` is where the play head was (markers
  // in (previous, now] fire). `final` is true at the asset's end.
  virtual void Evaluate(double previous, double now, bool final) = 0;
  // The play head jumped or looped back to `now`: clips that start later may act again.
  virtual void Rewind(double /*now*/) {}
  virtual void Pause() {}
  // The play ends: the bound object is handed back.
  virtual void End() = 0;
};

std::unique_ptr<TrackRun> MakeTrackRun(TimelinePlayer& player, const TimelineTrack& track);

}  // namespace engine

// PulseAnimation: a looping scale pulse of its own object (a crosshair
// picture), run by the tweening library on real time. Play starts it or goes
// on from where it was paused; Rewind stops it and puts the scale back to 1.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/tween/tween.h"

class PulseAnimation : public engine::Component {
 public:
  float peakScale = 1.25f;
  float halfPeriod = 0.6f;  // seconds from rest to the peak

  void Play();
  void Pause();
  void Rewind();
  bool playing() const { return playing_; }

 protected:
  void OnDestroy() override;

 private:
  engine::Tween tween_;
  bool playing_ = false;
};

/*
 * Drives an endless back-and-forth scale tween and keeps playing_ in step with it.
 */
#include "ui/pulse_animation.h"

#include "platform/engine/objects/scene_object.h"

void PulseAnimation::Play() {
  // A live tween is resumed, not rebuilt, so a repeated Play starts no second pulse.
  if (tween_.active())
    tween_.Play();
  else
    tween_ = engine::Tween::Scale(transform(), peakScale, halfPeriod)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetUpdate(true)
                 .SetLink(object());
  playing_ = true;
}

void PulseAnimation::Pause() {
  tween_.Pause();
  playing_ = false;
}

void PulseAnimation::Rewind() {
  tween_.Kill();
  transform().SetLocalScale(engine::Vec3{1.f});
  playing_ = false;
}

void PulseAnimation::OnDestroy() { tween_.Kill(); }

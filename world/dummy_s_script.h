// Debug mover: the Space key stops game time and glides the object to
// m_target over 3 s of real time, then swaps m_target between target1 and
// target2. When the last glide started ends, the time scale goes back to what
// it was before the first press.
#pragma once

#include "platform/engine/objects/component.h"

class DummySScript : public engine::Component {
 public:
  static constexpr float kGlideSeconds = 3.f;

  engine::Ref<engine::SceneObject> target1;
  engine::Ref<engine::SceneObject> target2;
  engine::Ref<engine::SceneObject> m_target;

 protected:
  void OnCreate() override { m_target = target1; }
  void OnFrame() override;

 private:
  void GlideEnded();

  int glides_ = 0;
  float timeScaleBefore_ = 1.f;
};

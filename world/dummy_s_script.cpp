/*
 * Counts overlapping glides, so that only the first saves the time scale and only the last to end
 * restores it.
 */
#include "world/dummy_s_script.h"

#include "platform/engine/input/input.h"
#include "platform/engine/objects/runtime.h"
#include "platform/tween/tween.h"

void DummySScript::OnFrame() {
  if (!m_target || !runtime().system<engine::Input>().GetKeyDown(engine::Key::Space)) return;
  engine::Time& time = runtime().time();
  if (glides_ == 0) timeScaleBefore_ = time.timeScale;
  time.timeScale = 0.f;
  ++glides_;
  // The callback tests this reference first, as the component may be gone when the glide ends.
  engine::Ref<DummySScript> self(this);
  engine::Tween::Move(transform(), m_target->transform().position(), kGlideSeconds).SetUpdate(true).OnComplete([self] {
    if (self) self->GlideEnded();
  });
  m_target = m_target == target1 ? target2 : target1;
}

void DummySScript::GlideEnded() {
  if (--glides_ == 0) runtime().time().timeScale = timeScaleBefore_;
}

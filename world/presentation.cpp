/*
 * Plays a scripted walk in which flags kept between frames pick the phase, and a frame makes at
 * most one step or turn.
 */
#include "world/presentation.h"

#include "platform/engine/objects/runtime.h"

void Presentation::OnFrame() {
  const float x = transform().position().x;
  if (left && x < maxX) {
    StepLeft();
    return;
  }
  if (!rotated) {
    left = false;
    TurnAboutVertical(180.f);
    rotated = true;
    return;
  }
  if (move) return;
  // StepLeft follows the object's own axis, so after the half turn it walks back.
  if (x > 0.f) {
    StepLeft();
    return;
  }
  TurnAboutVertical(-90.f);
  move = true;
}

void Presentation::StepLeft() {
  transform().SetPosition(transform().position() - transform().right() * (speed * runtime().time().deltaTime()));
}

void Presentation::TurnAboutVertical(float degrees) {
  transform().SetRotation(engine::AngleAxis(degrees, engine::kUp) * transform().rotation());
}

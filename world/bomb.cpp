/*
 * Sets the bomb off when a tap's ray strikes its own body. OnFrame follows two pointer buttons
 * separately through Track: a primary tap leads to GoOffHere, which uses the bomb's own sounds and
 * particles, a secondary one to GoOffInPool, which borrows an explosion from the scene's pool.
 * Both finish in Spend, whose flag ends input handling from the next frame on.
 */
#include "world/bomb.h"

#include <algorithm>

#include "platform/engine/audio/audio.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/ui/ui_system.h"

namespace {
// A press that moves the pointer further than this share of the screen height is a drag.
constexpr float kTapSlop = 0.02f;
}  // namespace

void Bomb::OnCreate() {
  expMan = runtime().FindFirst<engine::ExplosionPool>();
  if (!expMan) engine::Log::Warning("Cannot find object with ExplosionManager component");
  rb = GetComponent<engine::PhysicsBody>();
  if (!rb) engine::Log::Warning("Cannot find Rigidbody component.");
}

void Bomb::OnFrame() {
  if (spent_) return;
  Track(engine::PointerButton::Primary, presses_[0]);
  Track(engine::PointerButton::Secondary, presses_[1]);
}

void Bomb::Track(engine::PointerButton button, std::optional<Press>& press) {
  const auto& input = runtime().system<engine::Input>();
  const engine::Vec2 pointer = input.pointerPosition();
  if (input.GetPointerButtonDown(button)) {
    // The UI takes screen pixels from the top left, y down.
    const engine::Vec2 uiPixel{pointer.x, static_cast<float>(runtime().screen().height) - pointer.y};
    press = Press{pointer, 0.f, runtime().system<engine::UiSystem>().IsOverUi(uiPixel)};
  }
  if (!press) return;
  // Keeps the furthest distance reached, so dragging away and back to the start still counts as a
  // drag.
  press->travel = std::max(press->travel, glm::distance(pointer, press->at));
  if (!input.GetPointerButtonUp(button)) return;
  // Copied first, because the stored press has to be cleared on every way out below.
  const Press done = *press;
  press.reset();
  // On a screen 1000 pixels high the limit is about 20 pixels: a travel of 15 is a tap, 25 a drag.
  if (done.onUi || done.travel > kTapSlop * static_cast<float>(runtime().screen().height)) return;
  if (button == engine::PointerButton::Primary) {
    if (TapHitsOwnBody(done)) GoOffHere();
  } else {
    GoOffInPool(done);
  }
}

bool Bomb::TapHitsOwnBody(const Press& press) const {
  engine::Camera* camera = engine::Camera::Main(runtime());
  if (!camera || !rb) return false;
  const engine::Screen& screen = runtime().screen();
  const engine::Ray ray =
      camera->ScreenToRay(press.at, {static_cast<float>(screen.width), static_cast<float>(screen.height)});
  const auto hit = engine::PhysicsWorld::Of(runtime()).Raycast(ray, engine::kInfiniteDistance, engine::kAllLayers);
  // Comparing the attached body lets any collider belonging to that body count as the bomb.
  return hit && hit->collider->attachedBody() == rb.get();
}

void Bomb::GoOffHere() {
  for (engine::AudioSource* sound : object().GetComponentsInChildren<engine::AudioSource>()) sound->Play();
  startExplosion(radius, 1.f, power);
  Spend();
}

void Bomb::GoOffInPool(const Press& press) {
  if (!expMan) {
    engine::Log::Error("Cannot find  component 'ExplosionManager' on scene.");
    return;
  }
  if (!TapHitsOwnBody(press)) return;
  engine::PooledExplosion* explosion = expMan->GetFreeExplosion();
  // With no free explosion the bomb is not spent and can be tapped again.
  if (!explosion) return;
  // Mask and position are set before Explode, since a pooled explosion may still hold those of an
  // earlier use.
  explosion->explosionMask = explosionMask;
  explosion->transform().SetPosition(transform().position());
  expMan->Explode(*explosion, radius, 1.f, power);
  Spend();
}

void Bomb::startExplosion(float radius, float multiplier, float force) {
  const engine::Vec3 centre = transform().position();
  engine::PlayExplosionParticles(object(), multiplier);
  engine::ApplyExplosion(engine::PhysicsWorld::Of(runtime()), centre, radius, multiplier, force, explosionMask);
}

// Hides the bomb and disables its own colliders but leaves the object active, so the sounds and
// particles just started can play out.
void Bomb::Spend() {
  spent_ = true;
  presses_ = {};
  for (engine::MeshRenderer* look : object().GetComponentsInChildren<engine::MeshRenderer>()) look->SetEnabled(false);
  for (engine::Collider* collider : object().GetComponents<engine::Collider>()) collider->SetEnabled(false);
}

// A helicopter that drops and bursts into flames 1.5 s of real time after it
// is set off (slow motion does not stretch the wait): its body object gets a
// 100 kg physics body and falls, and the explosion effect turns on. It is set
// off once; a second Explode does nothing.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/routine.h"
#include "world/explosion_effect_on_drone.h"

class DestroyHelicopterAfterDelay : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> obj;        // the body that falls
  engine::Ref<engine::SceneObject> explosion;  // inactive until the fall
  engine::Ref<ExplosionEffectOnDrone> onDrone;

  void Explode();
  bool setOff() const { return setOff_; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine StartDelay();
  bool setOff_ = false;
};

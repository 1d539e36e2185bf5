// A level's light, on its root object: each time the level becomes active it
// turns the sun, sets the sun's colour and strength and the scene's ambient
// colours (from the sky above and from the ground below).
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/scene_object.h"

class LevelLighting : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> sun;  // carries the directional light
  float sunPitch = 50.f;                 // degrees
  float sunYaw = -30.f;
  engine::Color sunColor{1.f, 0.96f, 0.88f, 1.f};
  float sunIntensity = 1.1f;
  engine::Color ambientSky{0.2f, 0.2f, 0.2f, 1.f};
  engine::Color ambientGround{0.2f, 0.2f, 0.2f, 1.f};

 protected:
  void OnActivate() override;
};

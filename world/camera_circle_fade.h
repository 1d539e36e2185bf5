// A circular reveal of a camera's picture: the camera's image shows inside a
// centred circle of `radius` (0 closed, 1.2 fully open, in half screen
// diagonals) and black outside. The camera applies the pass while this
// component is active and enabled; the material is made on first use and kept.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/render/material.h"

class CameraCircleFade : public engine::Component {
 public:
  float radius = 0.f;   // the wanted radius
  float _radius = 0.f;  // the radius last given to the material
  engine::MaterialPtr _mtl;

  // The "Hidden/Circle" material, made when missing.
  const engine::MaterialPtr& mtl();

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

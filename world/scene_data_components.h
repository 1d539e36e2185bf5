// Components that only carry data for the scene (or mark an object); other
// scene content reads their fields, and their life-cycle steps are empty.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/render/material.h"

class MatHandler : public engine::Component {
 public:
  std::vector<engine::MaterialPtr> MyMaterials;
};

class MeshModelBehaviour : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> obj;
};

class MovePlayerToNextPoint : public engine::Component {};
class PEDestoryTimed : public engine::Component {};
class csAnimationPlay : public engine::Component {};
class Scaler : public engine::Component {};
class IntialGunsData : public engine::Component {};

// Data for the scene: what a surface is made of.
#pragma once

#include "platform/engine/objects/component.h"

enum class MaterialTypeEnum { Plaster = 0, Metall = 1, Folliage = 2, Rock = 3, Wood = 4, Brick = 5, Concrete = 6, Dirt = 7, Glass = 8, Water = 9 };

class MaterialType : public engine::Component {
 public:
  MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};

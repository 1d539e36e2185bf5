/*
 * Scans the bounds of the character's colliders, its children's included, starting from its feet
 * so the height is never negative.
 */
#include "world/figure_top.h"

#include <algorithm>

#include "platform/engine/physics/collider.h"

float FigureTop(engine::SceneObject& character) {
  const float feet = character.transform().position().y;
  float top = feet;
  for (const engine::Collider* collider : character.GetComponentsInChildren<engine::Collider>())
    top = std::max(top, collider->bounds().max.y);
  return top - feet;
}

// The shipped missions failed by each of their rules, as a player fails them:
// the objective panel pressed through, the view turned by the look input, the
// zoom slider and fire pressed (or nothing done at all).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "tests/support/shipped_gameplay.h"

class EnemyHealthManager;

struct FailCase {
  enum class Shot { None, Sky, Head, Chest };
  int level;
  const char* character;  // shot at; for Sky the one above whose head the shot goes
  Shot shot;
  const char* cause;      // the result line's name
  const char* line;       // the fail panel's line
};

// One case for each cause.
const std::vector<FailCase>& FailCases();

class FailCauseTest : public ShippedGameplayTest {
 protected:
  EnemyHealthManager* Named(const std::string& name);
  // Zooms with the slider, turns toward `point` by the look input and, once
  // the view has held on it, presses and releases fire.
  void ShootAt(const std::function<engine::Vec3()>& point);
  // Launches the case's level, plays it as the case says, steps until its fail
  // panel shows and closes the ad card over it.
  void Fail(const FailCase& c);
};

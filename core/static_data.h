// The level and gun tables that ship with the game; read-only at run time.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/scene_object.h"

struct Updates {
  float coinsPrice = 0.f;
  float damage = 0.f;
  float maxZoom = 0.f;
  float stability = 0.f;
  float magzineSize = 0.f;
  float reload = 0.f;
  float range = 0.f;
};

struct LevelsData {
  std::string levelName;
  std::string missionHeading;
  std::string missionDescription;
  std::string targetDescription;
  std::string gameplayHeading;
  std::string gamePlatTargetDetail;
  Updates requiredUpdates;
};

// One step of an upgrade: its price in coins and the points it adds to the
// statistic of its kind (gun_upgrades.h).
struct UpgradeTemplate {
  int price = 0;
  int modelId = 0;
  int gain = 0;
};

struct GunsUpgradesData {
  std::vector<UpgradeTemplate> ammo;
  std::vector<UpgradeTemplate> magzine;
  std::vector<UpgradeTemplate> muzzle;
  std::vector<UpgradeTemplate> scope;
};

struct GunsData {
  std::string GunName = "Gun";
  float damage = 0.f;
  float maxZoom = 0.f;
  float stability = 0.f;
  float magzineSize = 0.f;
  float reload = 0.f;
  float range = 0.f;
  int cashPrise = 0;
  GunsUpgradesData upgradedata;
};

struct GameStaticDataContainer {
  std::vector<LevelsData> levelData;
  std::vector<GunsData> gunData;
  std::string levelSelected;  // sprite names
  std::string unlockedSprite;
  std::string lockedSprite;
  engine::Color selectedTextColor;
  engine::Color unlockedTextColor;
  engine::Color lockedTextColor;
  std::string selectedText;
  std::string lockedText;
  std::string unlockedText;
};

// Per-level gameplay settings, as GameManager holds them; the scene builds the
// objects the two poses refer to.
struct GamePlayLevelsData {
  engine::Ref<engine::SceneObject> playerStartPostion;
  int totalEnemiesToDestroy = 1;
  engine::Ref<engine::SceneObject> cameraSpawnPostion;  // may be empty
  bool takeAllHeadShots = false;
  float minX = -30.f;
  float maxX = 30.f;
  float minY = -60.f;
  float maxY = 60.f;
  bool hasCutSceneOnStart = false;
  bool canShowObjective = false;
  bool leftSidePanel = false;
  bool canHaveSecondaryCamera = false;
  int skybox = 0;
  engine::Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
  float fogDensity = 0.01f;
};

// A fraction for a statistic bar: value / 100.
inline float StatisticFill(float value) { return value / 100.f; }

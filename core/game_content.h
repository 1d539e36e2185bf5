// Loads the game's data from content/: the level-selection looks, the sky
// table, the guns (with their upgrade price tables) and one file per level
// (texts, gameplay settings and the layout of the level's objects). Every
// field is checked; bad content throws engine::ContentError naming the file,
// the path to the field and what was expected.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/cut_scene_content.h"
#include "core/level_layout.h"
#include "core/static_data.h"
#include "platform/engine/io/content_reader.h"
#include "platform/engine/io/json.h"
#include "platform/engine/timeline/timeline_asset.h"

struct Pose {
  engine::Vec3 position{0.f};
  engine::Vec3 eulerAngles{0.f};
};

// A level's sun and ambient light; the defaults are the light of a level that
// names none.
struct LevelLightContent {
  float sunPitch = 50.f;  // degrees below the horizon the sun shines down
  float sunYaw = -30.f;
  engine::Color sunColor{1.f, 0.96f, 0.88f, 1.f};
  float sunIntensity = 1.1f;
  engine::Color ambientSky{0.2f, 0.2f, 0.2f, 1.f};
  engine::Color ambientGround{0.2f, 0.2f, 0.2f, 1.f};
};

// A sky gradient's three colours.
struct SkyColours {
  engine::Color top;
  engine::Color horizon;
  engine::Color ground;
};

// A level's gameplay settings as the file holds them (poses instead of objects).
struct LevelGameplayContent {
  Pose playerStart;
  int totalEnemiesToDestroy = 1;
  std::optional<engine::Vec3> cameraSpawnEuler;
  bool takeAllHeadShots = false;
  float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
  bool hasCutSceneOnStart = false;
  bool canShowObjective = false;
  bool leftSidePanel = false;
  bool canHaveSecondaryCamera = false;
  int skybox = 0;
  engine::Color fogColor;
  float fogDensity = 0.f;
  LevelLightContent light;
  std::optional<SkyColours> sky;  // the level's own sky colours over its skybox's
};

// The settings of a level's LevelHandlerGamePlay; a level file without the
// block gets them all off.
struct LevelHandlerContent {
  bool useEvent = false;
  bool addLevelFailEventOnPathComplet = false;
  bool enableOneAfterOther = false;
  float delay = 0.f;  // seconds
};

struct LevelContent {
  std::string file;
  LevelsData texts;
  LevelGameplayContent gameplay;
  LevelHandlerContent levelHandler;
  LevelLayout layout;
  LevelCutScenesContent cutScenes;
};

// A sky material: a vertical gradient.
struct SkyContent {
  std::string name;
  engine::Color top;
  engine::Color horizon;
  engine::Color ground;
};

struct GameContent {
  GameStaticDataContainer staticData;
  std::vector<LevelContent> levels;
  std::vector<SkyContent> skies;
  // Tips shown on the objective panels, one drawn at random; may be empty.
  std::vector<std::string> tips;
  // The lines the main menu's loading screen shows one after another; may be empty.
  std::vector<std::string> loadingLines;
  // The bullet camera's timelines (resources/Timeline/BulletCamera/): the first level's and every other level's.
  std::shared_ptr<const engine::TimelineAsset> bulletCameraFirstLevel;
  std::shared_ptr<const engine::TimelineAsset> bulletCameraOtherLevels;
};

// The process's content folder (platform/engine/io/content_folder.h).
std::filesystem::path DefaultContentFolder();
GameContent LoadGameContent(const std::filesystem::path& contentFolder);

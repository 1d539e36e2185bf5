/*
 * Swaps the layouts of the shipped levels for one small range and hands tests its gun, input,
 * cameras and characters. The constructor prepares the content and registers the scenes; Open then
 * selects a level, loads the scene and looks up the objects behind the accessors. Those pointers
 * belong to the scene just loaded, so the accessors need an Open first, and a further Open fetches
 * them again. Points to aim at come from the colliders on the characters' ragdoll bones.
 */
#include "tests/support/shooting_range.h"

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "platform/engine/base/log.h"
#include "platform/engine/physics/collider.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "weapons/bullet_script.h"

namespace {

// The names given here are the ones Character, Health and Bone look up.
LevelLayout Range() {
  LevelLayout layout;
  const float z = ShootingRangeTest::kRange;
  const struct {
    const char* name;
    CivilianType kind;
    float x;
  } characters[] = {{"Enemy", CivilianType::ENEMEY, -2.f},
                    {"Local", CivilianType::LOCAL, 2.f},
                    {"Other", CivilianType::Other, 4.f},
                    {"Car", CivilianType::CAR, 6.f},
                    {"Helper", CivilianType::Helper, 8.f}};
  for (const auto& c : characters) {
    CharacterContent character;
    character.name = c.name;
    character.kind = c.kind;
    character.position = {c.x, 0.f, z};
    // Half a turn from the player's yaw of 0, so the characters look back toward the eye.
    character.facing = 180.f;
    layout.characters.push_back(character);
  }
  layout.barrels.push_back({ShootingRangeTest::kBarrelBase, 1.f});
  layout.boxes.push_back({"Crate", ShootingRangeTest::kCrateCentre, engine::Vec3{1.5f}, 0.f, {0.5f, 0.4f, 0.3f, 1.f}});
  return layout;
}

}  // namespace

ShootingRangeTest::ShootingRangeTest() {
  content = LoadGameContent(DefaultContentFolder());
  // A copy, because content.levels is cleared next while the loop still reads the shipped levels.
  const std::vector<LevelContent> shipped = content.levels;
  content.levels.clear();
  for (int i = 0; i < kLevels; ++i) {
    // The index wraps round when fewer than kLevels are shipped: with four, levels 4 and 5 reuse 0
    // and 1. At least one shipped level is required.
    LevelContent level = shipped[static_cast<size_t>(i) % shipped.size()];
    level.layout = Range();
    LevelGameplayContent& g = level.gameplay;
    g.playerStart = {{0.f, 1.7f, 0.f}, {0.f, 0.f, 0.f}};
    g.cameraSpawnEuler.reset();
    // One more than the single ENEMEY character in the range, so killing it does not reach the
    // total.
    g.totalEnemiesToDestroy = 2;
    g.takeAllHeadShots = false;
    g.minX = -89.f;
    g.maxX = 89.f;
    g.minY = -180.f;
    g.maxY = 180.f;
    g.hasCutSceneOnStart = false;
    level.cutScenes = {};  // the range plays no cut scenes
    // The range's own light and sky, whatever mood the shipped level has.
    g.light = {};
    g.sky.reset();
    g.canShowObjective = false;
    content.levels.push_back(level);
  }
  scenes::RegisterGameScenes(runtime(), content);
}

void ShootingRangeTest::Open(int level, bool withManagers) {
  // managers_ keeps a second Open from building the managers again.
  if (withManagers && !managers_) {
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    managers_ = true;
  }
  // Asks for the instance instead of testing withManagers, so managers built by an earlier Open
  // still get the new level.
  if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = level;
  // Cleared before the load, so that messages logged while the scene is built can still be found
  // by Logged.
  engine::Log::Clear();
  runtime().scenes().LoadScene(scenes::kGamePlayScene);
  // Ten frames are enough because the constructor turned the opening cut scene off.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }, 10));
  gm_ = GameManager::Instance();
  runtime_gun_ = runtime().FindFirst<Gun>();
  input_ = runtime().FindFirst<FPSInputController>();
  controller_ = runtime().FindFirst<engine::FirstPersonController>();
  auto rigs = runtime().FindAll<CameraFollowBullet>(true);
  rig_ = rigs.empty() ? nullptr : rigs.front();
  ASSERT_TRUE(runtime_gun_ && input_ && controller_ && rig_);
}

void ShootingRangeTest::AimAt(const engine::Vec3& point) {
  // Only the controller's first child turns; the controller's own transform stays as it was.
  controller()->object().FirstChild()->transform().LookAt(point);
}

engine::SceneObject* ShootingRangeTest::Character(const std::string& name) { return runtime().FindObject(name); }

EnemyHealthManager* ShootingRangeTest::Health(const std::string& name) {
  engine::SceneObject* character = Character(name);
  return character ? character->GetComponent<EnemyHealthManager>() : nullptr;
}

// Gives null when the character, its ragdoll or the bone is missing; IndexOf reports a missing
// bone with a negative index.
engine::SceneObject* ShootingRangeTest::Bone(const std::string& name, engine::HumanoidBone bone) {
  engine::SceneObject* character = Character(name);
  auto* ragdoll = character ? character->GetComponent<engine::Ragdoll>() : nullptr;
  int index = ragdoll ? ragdoll->IndexOf(bone) : -1;
  return index >= 0 ? ragdoll->bones()[static_cast<size_t>(index)].object.get() : nullptr;
}

// The bone must exist and carry a collider, so HeadOf and ChestOf are for characters with a
// ragdoll.
engine::Vec3 ShootingRangeTest::ColliderCentre(engine::SceneObject* bone) {
  return bone->GetComponent<engine::Collider>()->bounds().center();
}

engine::Vec3 ShootingRangeTest::HeadOf(const std::string& name) {
  return ColliderCentre(Bone(name, engine::HumanoidBone::Head));
}

engine::Vec3 ShootingRangeTest::ChestOf(const std::string& name) {
  // The chest is taken as the collider on the Spine bone.
  return ColliderCentre(Bone(name, engine::HumanoidBone::Spine));
}

int ShootingRangeTest::BulletsInScene() { return static_cast<int>(runtime().FindAll<BulletScript>(true).size()); }

bool ShootingRangeTest::Logged(const std::string& message) {
  // After an Open, a match can only come from that Open or later, since it clears the log.
  for (const engine::LogEntry& entry : engine::Log::Entries())
    if (entry.message == message) return true;
  return false;
}

// The objects of one level as its content file lays them out: the ground,
// solid boxes (buildings, walls, the player's perch), props (trees, lamps,
// vehicles, ...), barrels, bombs, drones, helicopters and characters.
// Read with every field checked; bad content throws engine::ContentError
// naming the file and the path to the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/io/content_reader.h"
#include "platform/engine/render/surface.h"
#include "world/civilian_type.h"

struct BoxContent {
  std::string name;
  engine::Vec3 position{0.f};  // centre
  engine::Vec3 size{1.f};
  float yaw = 0.f;
  engine::Color color;
  engine::Surface surface = engine::Surface::Plain;
};

// The shapes a prop can take; each is built from primitive pieces with a box
// collider around it (scenes/prop_builder.cpp).
enum class PropKind { Tree, Pine, Rock, Lamp, Fence, Car, Truck, Van, Crane, Container, Tank, Tower };

inline constexpr std::pair<PropKind, std::string_view> kPropKindNames[] = {
    {PropKind::Tree, "tree"},   {PropKind::Pine, "pine"},   {PropKind::Rock, "rock"},
    {PropKind::Lamp, "lamp"},   {PropKind::Fence, "fence"}, {PropKind::Car, "car"},
    {PropKind::Truck, "truck"}, {PropKind::Van, "van"},     {PropKind::Crane, "crane"},
    {PropKind::Container, "container"}, {PropKind::Tank, "tank"}, {PropKind::Tower, "tower"},
};

// A piece of scenery. With a `path` it drives along it from the level's start
// at `speed` (a vehicle with riders).
struct PropContent {
  PropKind kind = PropKind::Rock;
  std::string name;            // optional; riders name the prop they sit on
  engine::Vec3 position{0.f};  // base
  float yaw = 0.f;
  float scale = 1.f;
  std::optional<engine::Color> color;      // the kind's own colour when absent
  std::optional<engine::Surface> surface;  // the kind's own surfaces when absent
  std::vector<engine::Vec3> path;
  float speed = 4.f;  // metres per second along the path
};

struct BarrelContent {
  engine::Vec3 position{0.f};  // base
  float radius = 5.f;          // damage radius
};

struct BombContent {
  engine::Vec3 position{0.f};  // base
  float radius = 10.f;         // explosion radius
  float power = 8.f;           // explosion force
};

// A drone or a helicopter: shot down (it takes `health`), it blows up.
struct VehicleContent {
  std::string name;
  engine::Vec3 position{0.f};  // centre
  float yaw = 0.f;
  int health = 100;
};

// A character that wanders on its own: random points in the square of
// half-width patrolDistance around the world origin.
struct RoamingContent {
  float patrolDistance = 200.f;
  float speed = 3.f;
  float aiDelayMin = 1.f;  // thinking time, seconds
  float aiDelayMax = 10.f;
};

// A character run through a sequence of actions; each "MoveSplineAction"
// walks it along `path` (the first path, whatever the action).
struct ActionSequenceContent {
  std::vector<engine::Vec3> path;
  float speed = 2.f;                   // metres per second along the path
  std::vector<bool> canCallInUpdate;   // one per action
};

// The target name that stands for the player in an attacker's settings.
inline constexpr const char* kPlayerTargetName = "player";

// An enemy that fires back once alerted and may flee along an escape path.
struct AttackContent {
  bool shoot = true;
  std::string target = kPlayerTargetName;  // "player" or a character's name
  bool canDamageTarget = false;
  bool canReactAndRun = false;
  float runAfterReactionTime = 8.f;
  std::vector<engine::Vec3> escape;  // needed to flee unless useSameWayPoint
  bool useSameWayPoint = false;
  bool addOnCompletListner = false;
  bool yoyo = false;
};

// An enemy that runs to a firing point and kills the listed characters in order.
struct Mission2Content {
  std::vector<engine::Vec3> firingPath;
  std::vector<std::string> targets;
  float timeToKillEnemy = 2.f;
  bool canShoot = true;
  bool canDamage = true;
};

struct CharacterContent {
  std::string name;
  CivilianType kind = CivilianType::ENEMEY;
  int health = 100;
  engine::Vec3 position{0.f};  // feet
  float facing = 0.f;          // yaw, degrees
  float height = 1.8f;
  bool destroyOnKill = false;
  engine::Color color;
  std::optional<RoamingContent> roaming;
  std::optional<ActionSequenceContent> actionSequence;
  std::vector<engine::Vec3> patrol;  // walked from the level's start, if any
  float pathSpeed = 1.5f;            // metres per second on the patrol path
  std::optional<AttackContent> attack;
  std::optional<Mission2Content> mission2;
  // The name of a prop this character rides on; its position is then taken
  // in the prop's frame.
  std::string ridesOn;
};

struct LevelLayout {
  engine::Vec3 groundSize{400.f, 1.f, 400.f};
  engine::Color groundColor{0.35f, 0.45f, 0.3f, 1.f};
  engine::Surface groundSurface = engine::Surface::Plain;
  std::vector<BoxContent> boxes;
  std::vector<PropContent> props;
  std::vector<BarrelContent> barrels;
  std::vector<BombContent> bombs;
  std::vector<VehicleContent> drones;
  std::vector<VehicleContent> helicopters;
  std::vector<CharacterContent> characters;
};

// The most characters, and the most entries of all the layout's lists
// together, that a level may hold: a level past them is refused before it is read.
inline constexpr size_t kMaxLevelCharacters = 2000;
inline constexpr size_t kMaxLevelObjects = 20000;

LevelLayout ReadLevelLayout(const engine::ContentNode& layout);

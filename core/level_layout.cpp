/*
 * Turns a level's content node into a LevelLayout, checking fields as they are read.
 * ReadLevelLayout first counts the entries, then reads the ground and each list through a reader
 * for its entry type, and last checks the names that characters use for one another and for props.
 * Optional fields left out keep the defaults of the structs in the header. A broken rule ends in
 * Fail on the node concerned, which throws, so a caller never receives a half-read layout.
 */
#include "core/level_layout.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

using engine::ContentNode;

CivilianType ReadKind(const ContentNode& node) {
  const std::string kind = node.String();
  // The position in kCivilianTypeNames becomes the enum value, so the names must stand in the
  // enum's order. The match is exact, including upper and lower case.
  for (size_t i = 0; i < std::size(kCivilianTypeNames); ++i)
    if (kind == kCivilianTypeNames[i]) return static_cast<CivilianType>(i);
  node.Fail("one of ENEMEY, LOCAL, Other, CAR, Helper");
}

engine::Surface ReadSurface(const ContentNode& n) {
  const std::string name = n.String();
  if (auto surface = engine::SurfaceNamed(name)) return *surface;
  // Reached when no surface has this name; the message is built from the name table, so a new
  // surface appears in it without a change here.
  std::string allowed;
  for (const auto& [surface, surfaceName] : engine::kSurfaceNames)
    allowed += (allowed.empty() ? "one of " : ", ") + std::string(surfaceName);
  n.Fail(allowed);
}

// Ground and boxes fall back to Plain here. Props do not use this, because for them an absent
// surface has its own meaning.
engine::Surface SurfaceOr(const ContentNode& n) {
  auto surface = n.Optional("surface");
  return surface ? ReadSurface(*surface) : engine::Surface::Plain;
}

PropKind ReadPropKind(const ContentNode& n) {
  const std::string name = n.String();
  std::string allowed;
  for (const auto& [kind, kindName] : kPropKindNames) {
    if (kindName == name) return kind;
    // The list is complete only if the loop ends without a match, which is the one case that uses
    // it.
    allowed += (allowed.empty() ? "one of " : ", ") + std::string(kindName);
  }
  n.Fail(allowed);
}

std::vector<engine::Vec3> ReadPoints(const ContentNode& n) {
  std::vector<engine::Vec3> points;
  // At least one point is required, so a path that is present is never empty. To have no path, the
  // field is left out.
  for (const ContentNode& point : n.Elements(1)) points.push_back(point.Vector3());
  return points;
}

PropContent ReadProp(const ContentNode& n) {
  PropContent p;
  p.kind = ReadPropKind(n["kind"]);
  // An empty name marks a prop without one, so the file may not spell out an empty name itself.
  if (auto name = n.Optional("name")) p.name = name->NonEmptyString();
  p.position = n["position"].Vector3();
  if (auto yaw = n.Optional("yaw")) p.yaw = yaw->Float(-360.f, 360.f);
  if (auto scale = n.Optional("scale")) p.scale = scale->Float(0.05f, 50.f);
  if (auto color = n.Optional("color")) p.color = color->Colour();
  if (auto surface = n.Optional("surface")) p.surface = ReadSurface(*surface);
  if (auto path = n.Optional("path")) p.path = ReadPoints(*path);
  if (auto speed = n.Optional("speed")) p.speed = speed->Float(0.1f, 60.f);
  return p;
}

BoxContent ReadBox(const ContentNode& n) {
  BoxContent b;
  b.name = n["name"].NonEmptyString();
  b.position = n["position"].Vector3();
  b.size = n["size"].Vector3();
  // Vector3 is read without a range, so the sizes are tested here: 4, 0, 2 is refused because of
  // its middle value.
  if (b.size.x <= 0.f || b.size.y <= 0.f || b.size.z <= 0.f) n["size"].Fail("three sizes above 0");
  if (auto yaw = n.Optional("yaw")) b.yaw = yaw->Float(-360.f, 360.f);
  b.color = n["color"].Colour();
  b.surface = SurfaceOr(n);
  return b;
}

BarrelContent ReadBarrel(const ContentNode& n) {
  BarrelContent b;
  b.position = n["position"].Vector3();
  b.radius = n["radius"].Float(0.1f, 100.f);
  return b;
}

BombContent ReadBomb(const ContentNode& n) {
  BombContent b;
  b.position = n["position"].Vector3();
  if (auto radius = n.Optional("radius")) b.radius = radius->Float(0.1f, 100.f);
  if (auto power = n.Optional("power")) b.power = power->Float(0.f, 1000.f);
  return b;
}

VehicleContent ReadVehicle(const ContentNode& n) {
  VehicleContent v;
  v.name = n["name"].NonEmptyString();
  v.position = n["position"].Vector3();
  if (auto yaw = n.Optional("yaw")) v.yaw = yaw->Float(-360.f, 360.f);
  if (auto health = n.Optional("health")) v.health = health->Int(1, 100000);
  return v;
}

RoamingContent ReadRoaming(const ContentNode& n) {
  RoamingContent r;
  r.patrolDistance = n["patrolDistance"].Float(0.f, 1000.f);
  r.speed = n["speed"].Float(0.f, 50.f);
  r.aiDelayMin = n["aiDelayMin"].Float(0.f, 600.f);
  r.aiDelayMax = n["aiDelayMax"].Float(0.f, 600.f);
  // Equal delays pass: 3 and 3 are accepted, 3 and 2.5 are refused.
  if (r.aiDelayMax < r.aiDelayMin) n["aiDelayMax"].Fail("a number of seconds no smaller than aiDelayMin");
  return r;
}

ActionSequenceContent ReadActionSequence(const ContentNode& n) {
  ActionSequenceContent a;
  // A walk needs a start and an end, hence two points where other paths accept one.
  for (const ContentNode& point : n["path"].Elements(2)) a.path.push_back(point.Vector3());
  a.speed = n["speed"].Float(0.1f, 50.f);
  for (const ContentNode& action : n["actions"].Elements(1)) {
    const ContentNode kind = action["kind"];
    // This is the one accepted kind, so it is checked and not stored. What remains of an action is
    // its flag, and the number of flags is the number of actions, in file order.
    if (kind.String() != "MoveSplineAction") kind.Fail("\"MoveSplineAction\"");
    a.canCallInUpdate.push_back(action["canCallInUpdate"].Bool());
  }
  return a;
}

// Callers pass the field's current value as the fallback, which keeps the defaults in the header
// alone.
bool BoolOr(const ContentNode& n, const std::string& key, bool fallback) {
  auto value = n.Optional(key);
  return value ? value->Bool() : fallback;
}

AttackContent ReadAttack(const ContentNode& n, bool hasPatrol) {
  AttackContent a;
  a.shoot = BoolOr(n, "shoot", a.shoot);
  if (auto target = n.Optional("target")) a.target = target->NonEmptyString();
  a.canDamageTarget = BoolOr(n, "canDamageTarget", a.canDamageTarget);
  a.canReactAndRun = BoolOr(n, "canReactAndRun", a.canReactAndRun);
  if (auto time = n.Optional("runAfterReactionTime")) a.runAfterReactionTime = time->Float(0.f, 600.f);
  if (auto escape = n.Optional("escape")) a.escape = ReadPoints(*escape);
  a.useSameWayPoint = BoolOr(n, "useSameWayPoint", a.useSameWayPoint);
  a.addOnCompletListner = BoolOr(n, "addOnCompletListner", a.addOnCompletListner);
  a.yoyo = BoolOr(n, "yoyo", a.yoyo);
  // Either flag makes the character flee, and fleeing needs a route: its patrol path with
  // useSameWayPoint, otherwise an escape path. For example, canReactAndRun with neither
  // useSameWayPoint nor an escape path is refused.
  const bool flees = a.canReactAndRun || a.addOnCompletListner;
  if (flees && a.useSameWayPoint && !hasPatrol) n["useSameWayPoint"].Fail("a character with a patrol path to resume");
  if (flees && !a.useSameWayPoint && a.escape.empty()) n["escape"].Fail("a list of at least 1 point to flee along");
  // This flag needs a patrol path even when an escape path is given.
  if (a.addOnCompletListner && !hasPatrol) n["addOnCompletListner"].Fail("a character with a patrol path");
  return a;
}

Mission2Content ReadMission2(const ContentNode& n) {
  Mission2Content m;
  // The path, the targets and the time have no fallback here and must be in the file; the two
  // flags may be left out.
  m.firingPath = ReadPoints(n["firingPath"]);
  for (const ContentNode& target : n["targets"].Elements(1)) m.targets.push_back(target.NonEmptyString());
  m.timeToKillEnemy = n["timeToKillEnemy"].Float(0.f, 600.f);
  m.canShoot = BoolOr(n, "canShoot", m.canShoot);
  m.canDamage = BoolOr(n, "canDamage", m.canDamage);
  return m;
}

CharacterContent ReadCharacter(const ContentNode& n) {
  CharacterContent c;
  c.name = n["name"].NonEmptyString();
  c.kind = ReadKind(n["kind"]);
  c.health = n["health"].Int(1, 100000);
  c.position = n["position"].Vector3();
  c.facing = n["facing"].Float(-360.f, 360.f);
  if (auto height = n.Optional("height")) c.height = height->Float(0.5f, 5.f);
  if (auto destroy = n.Optional("destroyOnKill")) c.destroyOnKill = destroy->Bool();
  c.color = n["color"].Colour();
  if (auto roaming = n.Optional("roaming")) c.roaming = ReadRoaming(*roaming);
  if (auto sequence = n.Optional("actionSequence")) {
    // Works because roaming has been read just before; the two must keep this order.
    if (c.roaming) sequence->Fail("either roaming or actionSequence, not both");
    c.actionSequence = ReadActionSequence(*sequence);
  }
  if (auto patrol = n.Optional("patrol")) c.patrol = ReadPoints(*patrol);
  if (auto speed = n.Optional("pathSpeed")) c.pathSpeed = speed->Float(0.1f, 20.f);
  // The patrol must be read before this line, since ReadAttack's rules depend on whether there is
  // one.
  if (auto attack = n.Optional("attack")) c.attack = ReadAttack(*attack, !c.patrol.empty());
  if (auto mission2 = n.Optional("mission2")) {
    if (c.attack) n["mission2"].Fail("either attack or mission2 on one character, not both");
    c.mission2 = ReadMission2(*mission2);
  }
  if (auto rides = n.Optional("ridesOn")) {
    // A rider is moved by its prop, so settings that would walk it elsewhere are refused. An
    // attack or mission2 block is still allowed.
    if (c.roaming || c.actionSequence || !c.patrol.empty())
      rides->Fail("no roaming, actionSequence or patrol on a character that rides");
    c.ridesOn = rides->NonEmptyString();
  }
  return c;
}

// Every character's name is its own, and names that settings point at must
// name another character of the level, and a rider a prop that has a name.
void CheckCharacterReferences(const ContentNode& list, const std::vector<CharacterContent>& characters,
                              const std::vector<PropContent>& props) {
  // Maps each name to the index of its first bearer, so that a duplicate can be reported with both
  // places: if entries 0 and 3 share a name, entry 3 fails and the message points to [0].
  std::unordered_map<std::string, size_t> byName;
  byName.reserve(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    const auto [first, added] = byName.emplace(characters[i].name, i);
    if (!added)
      list.Elements()[i]["name"].Fail("a name of its own, not the name of " + list.path() + "[" +
                                      std::to_string(first->second) + "]");
  }
  std::unordered_set<std::string> propNames;
  for (const PropContent& p : props)
    if (!p.name.empty()) propNames.insert(p.name);
  // All names are gathered before any reference is checked, so a character may point at one that
  // comes later in the file.
  auto named = [&](const std::string& name) { return byName.count(name) > 0; };
  const std::vector<ContentNode> nodes = list.Elements();
  // Node i and character i must be the same entry, which holds because the characters were read in
  // list order with none skipped.
  for (size_t i = 0; i < characters.size(); ++i) {
    const CharacterContent& c = characters[i];
    const ContentNode& node = nodes[i];
    // The player's name passes without a lookup. A target left out of the file has that value too,
    // so a failure here concerns a target the file does contain.
    if (c.attack && c.attack->target != kPlayerTargetName && (c.attack->target == c.name || !named(c.attack->target)))
      node["attack"]["target"].Fail("\"player\" or the name of another character");
    // The player's name gets no exception here: each target must be another character of the
    // level.
    if (c.mission2)
      for (size_t t = 0; t < c.mission2->targets.size(); ++t)
        if (c.mission2->targets[t] == c.name || !named(c.mission2->targets[t]))
          node["mission2"]["targets"].Elements()[t].Fail("the name of another character");
    if (!c.ridesOn.empty() && !propNames.count(c.ridesOn)) node["ridesOn"].Fail("the name of a prop of the level");
  }
}

// Refuses a level past the game's limits before any of its entries is read.
void CheckLimits(const ContentNode& layout) {
  // Counts without judging: a list that is absent or not an array counts as 0, and a wrong type is
  // left to the readers.
  auto count = [&](const char* list) -> size_t {
    const auto node = layout.Optional(list);
    return node && node->Raw().is_array() ? node->Raw().size() : 0;
  };
  const size_t characters = count("characters");
  // Tested before the total, so a level with too many characters gets the more exact message.
  // Exactly 2000 pass.
  if (characters > kMaxLevelCharacters)
    layout["characters"].Fail("at most " + std::to_string(kMaxLevelCharacters) + " characters (the game's limit), not " +
                              std::to_string(characters));
  size_t objects = 0;
  // Characters count towards the total as well: 2000 of them leave room for 18000 other objects.
  for (const char* list : {"boxes", "props", "barrels", "bombs", "drones", "helicopters", "characters"}) objects += count(list);
  if (objects > kMaxLevelObjects)
    layout.Fail("at most " + std::to_string(kMaxLevelObjects) +
                " boxes, props, barrels, bombs, drones, helicopters and characters in all (the game's limit), not " +
                std::to_string(objects));
}

}  // namespace

LevelLayout ReadLevelLayout(const ContentNode& n) {
  CheckLimits(n);
  LevelLayout layout;
  const ContentNode ground = n["ground"];
  layout.groundSize = ground["size"].Vector3();
  layout.groundColor = ground["color"].Colour();
  layout.groundSurface = SurfaceOr(ground);
  // This list and the five after it may be absent and then stay empty.
  if (auto boxes = n.Optional("boxes"))
    for (const ContentNode& box : boxes->Elements()) layout.boxes.push_back(ReadBox(box));
  if (auto props = n.Optional("props"))
    for (const ContentNode& prop : props->Elements()) layout.props.push_back(ReadProp(prop));
  if (auto barrels = n.Optional("barrels"))
    for (const ContentNode& barrel : barrels->Elements()) layout.barrels.push_back(ReadBarrel(barrel));
  if (auto bombs = n.Optional("bombs"))
    for (const ContentNode& bomb : bombs->Elements()) layout.bombs.push_back(ReadBomb(bomb));
  if (auto drones = n.Optional("drones"))
    for (const ContentNode& drone : drones->Elements()) layout.drones.push_back(ReadVehicle(drone));
  if (auto helicopters = n.Optional("helicopters"))
    for (const ContentNode& helicopter : helicopters->Elements()) layout.helicopters.push_back(ReadVehicle(helicopter));
  const ContentNode characters = n["characters"];
  // Unlike the other lists, characters must be present and hold at least one entry.
  for (const ContentNode& character : characters.Elements(1)) layout.characters.push_back(ReadCharacter(character));
  // Comes last because it needs the complete character and prop lists.
  CheckCharacterReferences(characters, layout.characters, layout.props);
  return layout;
}

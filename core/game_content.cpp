/*
 * Builds a GameContent by walking JSON nodes: each Read helper takes one ContentNode and returns a
 * filled struct by value, and LoadGameContent joins them. Control starts at game.json, which holds
 * the skies and text lines itself and names the guns file and the level files. The skies are read
 * before the levels, because a level picks its sky by index and that index is checked against the
 * number loaded. A block or field read through Optional keeps its struct's default when absent,
 * while a value that breaks a rule ends in Fail on the node concerned.
 */
#include "core/game_content.h"

#include "core/gun_upgrades.h"
#include "platform/engine/io/content_folder.h"

using engine::ContentFile;
using engine::ContentNode;

namespace {

// The six statistics, each 0..100, that guns and a level's required upgrades share.
template <class Record>
void ReadStatistics(const ContentNode& n, Record& r) {
  r.damage = n["damage"].Float(0.f, 100.f);
  r.maxZoom = n["maxZoom"].Float(0.f, 100.f);
  r.stability = n["stability"].Float(0.f, 100.f);
  r.magzineSize = n["magzineSize"].Float(0.f, 100.f);
  r.reload = n["reload"].Float(0.f, 100.f);
  r.range = n["range"].Float(0.f, 100.f);
}

// The six statistics sit beside coinsPrice in the same node, not in a block of their own. The
// price has a lower bound of 0 and no upper one.
Updates ReadUpdates(const ContentNode& n) {
  Updates u;
  u.coinsPrice = n["coinsPrice"].Float(0.f);
  ReadStatistics(n, u);
  return u;
}

LevelsData ReadTexts(const ContentNode& n) {
  LevelsData t;
  t.levelName = n["levelName"].String();
  t.missionHeading = n["missionHeading"].String();
  t.missionDescription = n["missionDescription"].String();
  t.targetDescription = n["targetDescription"].String();
  t.gameplayHeading = n["gameplayHeading"].String();
  t.gamePlatTargetDetail = n["gamePlatTargetDetail"].String();
  t.requiredUpdates = ReadUpdates(n["requiredUpdates"]);
  return t;
}

Pose ReadPose(const ContentNode& n) { return {n["position"].Vector3(), n["rotation"].Vector3()}; }

// Fields are independent of each other: a light block that holds nothing but sunIntensity 2 keeps
// the default pitch of 50 and yaw of -30.
LevelLightContent ReadLight(const ContentNode& n) {
  LevelLightContent l;
  if (auto angles = n.Optional("sunAngles")) {
    const std::vector<ContentNode> pitchYaw = angles->Elements(2);
    // Elements(2) sets the least count, so a list of three gets this far and is refused here.
    if (pitchYaw.size() != 2) angles->Fail("[pitch, yaw] in degrees");
    l.sunPitch = pitchYaw[0].Float(-90.f, 90.f);
    l.sunYaw = pitchYaw[1].Float(-360.f, 360.f);
  }
  if (auto color = n.Optional("sunColor")) l.sunColor = color->Colour();
  if (auto intensity = n.Optional("sunIntensity")) l.sunIntensity = intensity->Float(0.f, 8.f);
  if (auto sky = n.Optional("ambientSky")) l.ambientSky = sky->Colour();
  if (auto ground = n.Optional("ambientGround")) l.ambientGround = ground->Colour();
  return l;
}

// The braces fill SkyColours in declaration order. All three members have one type, so a swapped
// pair would still compile and turn the gradient around.
SkyColours ReadSkyColours(const ContentNode& n) { return {n["top"].Colour(), n["horizon"].Colour(), n["ground"].Colour()}; }

// skyCount must be the number of skies already loaded, since it bounds the skybox index below.
LevelGameplayContent ReadGameplay(const ContentNode& n, int skyCount) {
  LevelGameplayContent g;
  // The spelling of each key is part of the file format. For an optional key such as
  // cameraSpawnPostion, a changed spelling here would go unnoticed and leave the field empty.
  g.playerStart = ReadPose(n["playerStartPostion"]);
  g.totalEnemiesToDestroy = n["totalEnemiesToDestroy"].Int(1, 100);
  // Despite the key's name the three numbers are Euler angles, not a place.
  if (auto cam = n.Optional("cameraSpawnPostion")) g.cameraSpawnEuler = cam->Vector3();
  g.takeAllHeadShots = n["takeAllHeadShots"].Bool();
  g.minX = n["minX"].Float(-90.f, 90.f);
  g.maxX = n["maxX"].Float(-90.f, 90.f);
  g.minY = n["minY"].Float(-360.f, 360.f);
  g.maxY = n["maxY"].Float(-360.f, 360.f);
  // The ranges above check each limit alone, so minX 30 with maxX 10 would pass them. Equal limits
  // are accepted.
  if (g.minX > g.maxX) n["maxX"].Fail("maxX >= minX (" + std::to_string(g.minX) + ")");
  if (g.minY > g.maxY) n["maxY"].Fail("maxY >= minY (" + std::to_string(g.minY) + ")");
  g.hasCutSceneOnStart = n["hasCutSceneOnStart"].Bool();
  g.canShowObjective = n["canShowObjective"].Bool();
  g.leftSidePanel = n["leftSidePanel"].Bool();
  g.canHaveSecondaryCamera = n["canHaveSecondaryCamera"].Bool();
  // With three skies the index runs 0..2. The skies list needs at least one entry, so 0 is a
  // possible choice for every level.
  g.skybox = n["skybox"].Int(0, skyCount - 1);
  g.fogColor = n["fogColor"].Colour();
  g.fogDensity = n["fogDensity"].Float(0.f, 1.f);
  if (auto light = n.Optional("light")) g.light = ReadLight(*light);
  if (auto sky = n.Optional("sky")) g.sky = ReadSkyColours(*sky);
  return g;
}

LevelHandlerContent ReadLevelHandler(const ContentNode& n) {
  LevelHandlerContent h;
  h.useEvent = n["useEvent"].Bool();
  h.addLevelFailEventOnPathComplet = n["addLevelFailEventOnPathComplet"].Bool();
  h.enableOneAfterOther = n["enableOneAfterOther"].Bool();
  h.delay = n["delay"].Float(0.f, 60.f);
  return h;
}

// The steps of one upgrade kind: at least one (the upgrade screen shows a tab
// for every kind), each adding at least a point, all of them together keeping
// the statistic within 100.
std::vector<UpgradeTemplate> ReadSteps(const ContentNode& n, const GunsData& gun, const UpgradeKind& kind) {
  std::vector<UpgradeTemplate> steps;
  // kind.statistic is a pointer to member that picks which of the gun's statistics this kind
  // raises. A gun at 70 with gains of 10 and 15 reaches 95 and passes; one more step of 10 makes
  // 105 and fails below.
  float statistic = gun.*kind.statistic;
  for (const ContentNode& s : n.Elements(1)) {
    steps.push_back({s["price"].Int(0), s["modelId"].Int(0), s["gain"].Int(1, 100)});
    statistic += static_cast<float>(steps.back().gain);
  }
  if (statistic > 100.f)
    n.Fail("gains that keep the statistic within 100 (the gun's own and every step's add up to " +
           std::to_string(static_cast<int>(statistic)) + ")");
  return steps;
}

GunsData ReadGun(const ContentNode& n) {
  GunsData g;
  if (auto name = n.Optional("GunName")) g.GunName = name->NonEmptyString();
  // Must come before the upgrade steps: ReadSteps starts its sum from the statistics stored in g.
  ReadStatistics(n, g);
  g.cashPrise = n["cashPrise"].Int(0);
  const ContentNode u = n["upgradedata"];
  // Reads as (g.upgradedata).*(kind.steps): the table entry names both the JSON list to read and
  // the member that receives it, so a new kind needs an entry in kUpgradeKinds and no change here.
  for (const UpgradeKind& kind : kUpgradeKinds) g.upgradedata.*kind.steps = ReadSteps(u[kind.list], g, kind);
  return g;
}

SkyContent ReadSky(const ContentNode& n) {
  const SkyColours colours = ReadSkyColours(n);
  return {n["name"].NonEmptyString(), colours.top, colours.horizon, colours.ground};
}

}  // namespace

std::filesystem::path DefaultContentFolder() { return engine::ContentFolder(); }

GameContent LoadGameContent(const std::filesystem::path& folder) {
  GameContent content;
  const ContentFile game(folder / "game.json", "content/game.json");
  const ContentNode root = game.root();

  // Has to run before the levels loop, which passes content.skies.size() on as the bound for
  // skybox.
  for (const ContentNode& sky : root["skies"].Elements(1)) content.skies.push_back(ReadSky(sky));
  for (const ContentNode& tip : root["tips"].Elements()) content.tips.push_back(tip.NonEmptyString());
  for (const ContentNode& line : root["loadingLines"].Elements()) content.loadingLines.push_back(line.NonEmptyString());

  const ContentNode looks = root["levelSelection"];
  // A reference, so the looks, guns and level texts read below land directly in the returned
  // content.
  GameStaticDataContainer& s = content.staticData;
  s.levelSelected = looks["levelSelected"].NonEmptyString();
  s.unlockedSprite = looks["unlockedSprite"].NonEmptyString();
  s.lockedSprite = looks["lockedSprite"].NonEmptyString();
  s.selectedTextColor = looks["selectedTextColor"].Colour();
  s.unlockedTextColor = looks["unlockedTextColor"].Colour();
  s.lockedTextColor = looks["lockedTextColor"].Colour();
  s.selectedText = looks["selectedText"].String();
  s.lockedText = looks["lockedText"].String();
  s.unlockedText = looks["unlockedText"].String();

  const ContentNode gunsRef = root["guns"];
  const std::string gunsName = gunsRef.NonEmptyString();
  // Checked before opening, so that a wrong name is reported at the reference in game.json that
  // holds it.
  if (!std::filesystem::exists(folder / gunsName)) gunsRef.Fail("the name of a file in content/");
  const ContentFile guns(folder / gunsName, "content/" + gunsName);
  for (const ContentNode& gun : guns.root()["guns"].Elements(1)) s.gunData.push_back(ReadGun(gun));

  // The order of this list is the level numbering: the first entry becomes index 0 in both
  // levelData and levels.
  for (const ContentNode& levelRef : root["levels"].Elements(1)) {
    const std::string name = levelRef.NonEmptyString();
    if (!std::filesystem::exists(folder / name)) levelRef.Fail("the name of a file in content/");
    const ContentFile file(folder / name, "content/" + name);
    const ContentNode level = file.root();
    LevelContent lc;
    lc.file = file.name();
    lc.texts = ReadTexts(level["texts"]);
    lc.gameplay = ReadGameplay(level["gameplay"], static_cast<int>(content.skies.size()));
    lc.layout = ReadLevelLayout(level["layout"]);
    // Holds the flag that calls for a timeline and stays empty when neither is set. With both set,
    // hasCutSceneOnStart is the one passed on.
    std::optional<ContentNode> needsTimeline;
    if (lc.gameplay.hasCutSceneOnStart) needsTimeline = level["gameplay"]["hasCutSceneOnStart"];
    else if (lc.gameplay.canHaveSecondaryCamera) needsTimeline = level["gameplay"]["canHaveSecondaryCamera"];
    // The level is appended at the end of the loop body, so the size of the list is still this
    // level's own index.
    lc.cutScenes = ReadLevelCutScenes(folder, static_cast<int>(content.levels.size()), level, lc.layout, needsTimeline);
    if (auto handler = level.Optional("levelHandler")) lc.levelHandler = ReadLevelHandler(*handler);
    // The texts are copied before the move below, which would leave lc.texts emptied. Both lists
    // grow together, so levelData[i] and levels[i] describe the same level.
    s.levelData.push_back(lc.texts);
    content.levels.push_back(std::move(lc));
  }
  content.bulletCameraFirstLevel = LoadTimeline(folder, "resources/Timeline/BulletCamera/00_first_level.json");
  content.bulletCameraOtherLevels = LoadTimeline(folder, "resources/Timeline/BulletCamera/01_other_levels.json");
  return content;
}

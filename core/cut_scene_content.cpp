/*
 * Turns a level's timeline folder and its "cutScenes" block into one checked structure. The
 * timelines are loaded first, because their count decides whether a required opening scene exists
 * and which scene numbers are valid. Each part of the block is then read by its own helper, and
 * characters are checked against the level's layout. A bad field stops the load with an error
 * instead of giving a partial result.
 */
#include "core/cut_scene_content.h"

#include <algorithm>

using engine::ContentFile;
using engine::ContentNode;

namespace {

// A cut scene's number is its index in the returned list, so adding or renaming a file can shift
// the numbers that content refers to.
std::vector<std::shared_ptr<const engine::TimelineAsset>> LoadTimelines(const std::filesystem::path& contentFolder,
                                                                       int levelIndex) {
  const std::string folder = "resources/" + CutSceneFolder(levelIndex);
  const std::filesystem::path dir = contentFolder / folder;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error code keeps a missing folder from throwing; it simply yields no timelines.
  if (std::filesystem::is_directory(dir, ec))
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no set order, so sorting keeps the numbers stable. Names compare as
  // text: "10.json" comes before "2.json".
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  std::vector<std::shared_ptr<const engine::TimelineAsset>> timelines;
  for (const auto& file : files) timelines.push_back(LoadTimeline(contentFolder, folder + file.filename().string()));
  return timelines;
}

// Fails at the node itself when no character of the layout has the name, so a misspelling is
// caught at load and not during play.
std::string CharacterName(const ContentNode& n, const LevelLayout& layout) {
  std::string name = n.NonEmptyString();
  if (std::none_of(layout.characters.begin(), layout.characters.end(), [&](const CharacterContent& c) { return c.name == name; }))
    n.Fail("the name of a character of this level's layout");
  return name;
}

CutSceneCameraContent ReadCamera(const ContentNode& n) {
  CutSceneCameraContent c;
  c.name = n["name"].NonEmptyString();
  c.position = n["position"].Vector3();
  c.lookAt = n["lookAt"].Vector3();
  c.fieldOfView = n["fieldOfView"].Float(1.f, 179.f);
  return c;
}

CutSceneWalkerContent ReadWalker(const ContentNode& n, const LevelLayout& layout) {
  CutSceneWalkerContent w;
  w.character = CharacterName(n["character"], layout);
  w.areaCenter = n["areaCenter"].Vector3();
  w.areaSize = n["areaSize"].Vector3();
  w.speed = n["speed"].Float(0.f, 50.f);
  return w;
}

CutScenePathContent ReadPath(const ContentNode& n, const LevelLayout& layout) {
  CutScenePathContent p;
  p.character = CharacterName(n["character"], layout);
  for (const ContentNode& point : n["points"].Elements(1)) p.points.push_back(point.Vector3());
  p.speed = n["speed"].Float(0.f, 50.f);
  return p;
}

InPlayCutSceneContent ReadInPlay(const ContentNode& n, int timelineCount) {
  InPlayCutSceneContent c;
  c.delay = n["delay"].Int(0, 3600);
  c.timeOfcutscene = n["timeOfcutscene"].Float(0.f, 3600.f);
  // Both times count from the same moment, so the end must lie strictly after the start: with a
  // delay of 5, an end of 5 fails and 5.5 passes.
  if (c.timeOfcutscene <= static_cast<float>(c.delay))
    n["timeOfcutscene"].Fail("more than delay (" + std::to_string(c.delay) + ")");
  // Checked before the number is read, since an empty folder would leave the impossible range 0 to
  // -1. With three timelines the valid numbers are 0 to 2.
  if (timelineCount == 0) n["cutSceneNo"].Fail("the number of a timeline, but the level's timeline folder is empty");
  c.cutSceneNo = n["cutSceneNo"].Int(0, timelineCount - 1);
  return c;
}

}  // namespace

std::shared_ptr<const engine::TimelineAsset> LoadTimeline(const std::filesystem::path& contentFolder, const std::string& name) {
  const ContentFile file(contentFolder / name, "content/" + name);
  std::string error;
  auto asset = engine::TimelineAsset::FromJson(file.root().Raw(), file.name(), error);
  // FromJson reports bad data by a null result and a text; this turns it into the exception used
  // for other content errors.
  if (!asset) throw engine::ContentError(error);
  return asset;
}

// Ends in a slash because callers append file names directly: level 3 gives "Timeline/3/".
std::string CutSceneFolder(int levelIndex) { return "Timeline/" + std::to_string(levelIndex) + "/"; }

LevelCutScenesContent ReadLevelCutScenes(const std::filesystem::path& contentFolder, int levelIndex,
                                         const ContentNode& level, const LevelLayout& layout,
                                         const std::optional<ContentNode>& needsTimeline) {
  LevelCutScenesContent content;
  content.timelines = LoadTimelines(contentFolder, levelIndex);
  if (needsTimeline && content.timelines.empty())
    needsTimeline->Fail("false, or a timeline in content/resources/" + CutSceneFolder(levelIndex));
  const std::optional<ContentNode> block = level.Optional("cutScenes");
  // A level without the block still returns the timelines loaded above.
  if (!block) return content;
  if (auto cameras = block->Optional("cameras"))
    for (const ContentNode& camera : cameras->Elements()) content.cameras.push_back(ReadCamera(camera));
  if (auto walkers = block->Optional("walkers"))
    for (const ContentNode& walker : walkers->Elements()) content.walkers.push_back(ReadWalker(walker, layout));
  if (auto path = block->Optional("pathOnStart")) content.pathOnStart = ReadPath(*path, layout);
  if (auto inPlay = block->Optional("inPlay"))
    content.inPlay = ReadInPlay(*inPlay, static_cast<int>(content.timelines.size()));
  return content;
}

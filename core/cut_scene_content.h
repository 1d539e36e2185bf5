// A level's cut scenes as its content describes them: the timelines of its
// resource folder "resources/Timeline/<level index>/" (in the byte order of
// their file names; a cut scene's number is its index), and the optional
// "cutScenes" block of the level file that places what those timelines act on:
// shot cameras, characters that walk on a navigation area, a path a character
// sets off on when the level starts, and a cut scene that interrupts play.
// Read with every field checked; bad content throws engine::ContentError
// naming the file and the path to the field.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/level_layout.h"
#include "platform/engine/io/content_reader.h"
#include "platform/engine/timeline/timeline_asset.h"

// A fixed virtual camera a timeline's camera-shot track can make live.
struct CutSceneCameraContent {
  std::string name;
  engine::Vec3 position{0.f};
  engine::Vec3 lookAt{0.f, 0.f, 1.f};
  float fieldOfView = 50.f;
};

// A character given a navigation agent on a walkable box, for navigation tracks.
struct CutSceneWalkerContent {
  std::string character;
  engine::Vec3 areaCenter{0.f};
  engine::Vec3 areaSize{10.f, 1.f, 10.f};
  float speed = 2.f;
};

// A character that sets off along a waypoint path when the level starts.
struct CutScenePathContent {
  std::string character;
  std::vector<engine::Vec3> points;
  float speed = 2.f;
};

// A cut scene that takes the player out of play: it starts `delay` seconds
// after the level root is shown and ends `timeOfcutscene` seconds after it.
struct InPlayCutSceneContent {
  int delay = 0;
  float timeOfcutscene = 0.f;
  int cutSceneNo = 0;
};

struct LevelCutScenesContent {
  std::vector<std::shared_ptr<const engine::TimelineAsset>> timelines;
  std::vector<CutSceneCameraContent> cameras;
  std::vector<CutSceneWalkerContent> walkers;
  std::optional<CutScenePathContent> pathOnStart;
  std::optional<InPlayCutSceneContent> inPlay;
};

// The resource folder of a level's timelines, below the content folder.
std::string CutSceneFolder(int levelIndex);
// The timeline asset at `name` under the content folder; a content error naming
// the file and field when it is bad.
std::shared_ptr<const engine::TimelineAsset> LoadTimeline(const std::filesystem::path& contentFolder, const std::string& name);

// Loads the level's timelines and reads its "cutScenes" block (absent: none).
// `level` is the level file's root; `needsTimeline` names the field that asks
// for an opening cut scene when it is set, so an empty folder fails there.
LevelCutScenesContent ReadLevelCutScenes(const std::filesystem::path& contentFolder, int levelIndex,
                                         const engine::ContentNode& level, const LevelLayout& layout,
                                         const std::optional<engine::ContentNode>& needsTimeline);

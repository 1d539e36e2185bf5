// A level crowded to 1,000 characters, headless: the time from the scene's
// load to the end of its first frame, against the same level with 100, so a
// load that grows faster than its characters shows as more than ten times.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/budgets/budget.h"
#include "core/data_manager.h"
#include "core/game_content.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"

namespace budgets {
namespace {

// Level 0 with its enemy and its bystander copied in turn until it has
// `count` characters, in rows behind them.
GameContent Crowded(const GameContent& shipped, int count) {
  GameContent content = shipped;
  LevelLayout& layout = content.levels[0].layout;
  CharacterContent kinds[2];
  for (const CharacterContent& c : layout.characters) kinds[c.kind == CivilianType::ENEMEY ? 0 : 1] = c;
  for (int i = static_cast<int>(layout.characters.size()); i < count; ++i) {
    CharacterContent copy = kinds[i % 2];
    copy.name = "Crowd " + std::to_string(i);
    copy.position = {-60.f + static_cast<float>(i % 40) * 3.f, 0.f, 40.f + static_cast<float>(i / 40) * 3.f};
    layout.characters.push_back(std::move(copy));
  }
  return content;
}

struct Load {
  double seconds = 0.0;     // the load, to the end of the first frame
  double nextFrame = 0.0;  // the frame after it
};

Load LoadSeconds(const GameContent& content) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-budgets-crowd-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  Load load;
  {
    engine::Runtime rt(engine::RuntimeOptions{folder, 1});
    scenes::RegisterGameScenes(rt, content);
    scenes::BuildPersistentManagers(rt, content, DeploymentSettings{});
    DataManager::Instance()->currentLevelSelected = 0;
    const auto start = std::chrono::steady_clock::now();
    rt.scenes().LoadScene(scenes::kGamePlayScene);
    rt.Step(1.f / 60.f);
    const auto loaded = std::chrono::steady_clock::now();
    rt.Step(1.f / 60.f);
    load.seconds = std::chrono::duration<double>(loaded - start).count();
    load.nextFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
  }
  std::filesystem::remove_all(folder);
  return load;
}

}  // namespace

std::vector<Row> CrowdRows() {
  const GameContent shipped = LoadGameContent(DefaultContentFolder());
  const Load hundred = LoadSeconds(Crowded(shipped, 100));
  const Load thousand = LoadSeconds(Crowded(shipped, 1000));
  Row load{"load of a level with 1,000 characters", thousand.seconds * 1e3, "ms", 1000.0};
  load.note = "the next frame " + std::to_string(thousand.nextFrame * 1e3).substr(0, 6) + " ms";
  Row growth{"load with 1,000 characters vs 100", thousand.seconds / hundred.seconds, "x", 15.0};
  growth.note = std::to_string(thousand.seconds * 1e3).substr(0, 6) + " vs " + std::to_string(hundred.seconds * 1e3).substr(0, 6) + " ms";
  return {load, growth};
}

}  // namespace budgets

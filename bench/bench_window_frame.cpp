// The window's frame time on the busiest shipped level (the one with the most
// mesh renderers), played by the autopilot at 1280x720 with no frame cap, on
// high and on low graphics: prints the frame statistics line of each (frames,
// mean and 99th-percentile frame time, draw calls per frame). Needs a display;
// for the software renderer pinned to two cores:
//   LIBGL_ALWAYS_SOFTWARE=1 taskset -c 0,1 tests/frontend/with_display build/bench/bench_window_frame [SECONDS]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/headless.h"
#include "platform/engine/render/mesh_renderer.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"

namespace {

std::filesystem::path BenchFolder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / ("sniper-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// The level with the most mesh renderers once it is built, and that count.
std::pair<int, size_t> BusiestLevel(const GameContent& content) {
  std::pair<int, size_t> busiest{0, 0};
  for (size_t level = 0; level < content.levels.size(); ++level) {
    const auto folder = BenchFolder("count");
    {
      engine::Runtime rt({folder, 1});
      scenes::RegisterGameScenes(rt, content);
      scenes::BuildPersistentManagers(rt, content, DeploymentSettings{});
      DataManager::Instance()->currentLevelSelected = static_cast<int>(level);
      rt.scenes().LoadScene(scenes::kGamePlayScene);
      engine::HeadlessRunner(rt).StepFrames(2);
      const size_t meshes = rt.FindAll<engine::MeshRenderer>(true).size();
      if (meshes > busiest.second) busiest = {static_cast<int>(level), meshes};
    }
    std::filesystem::remove_all(folder);
  }
  return busiest;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetEchoToStderr(false);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const GameContent content = LoadGameContent(DefaultContentFolder());
  const auto [level, meshes] = BusiestLevel(content);
  std::cout << "level " << level << " (" << meshes << " mesh renderers), 1280x720, " << seconds << " s each\n";
  for (const char* graphics : {"high", "low"}) {
    const auto folder = BenchFolder(graphics);
    CommandLine options;
    options.level = level;
    options.autoplay = AutoplayMode::Play;
    options.dataDir = folder.string();
    options.maxSeconds = seconds;
    options.stats = true;
    options.uncapped = true;
    options.settings = {std::string("graphics=") + graphics};
    std::ostringstream out, err;
    app::RunGame(options, out, err);
    std::cout << graphics << ": " << out.str() << std::flush;
    if (!err.str().empty()) std::cerr << err.str();
    std::filesystem::remove_all(folder);
  }
  return 0;
}

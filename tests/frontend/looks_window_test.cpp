// Every shipped level's start view and scoped view in a real window at
// 1280x720: on each sunlit level the sun's shadows darken the ground beside
// what stands on it in the scope (the same frame drawn without the shadows is
// clearly lighter there, whatever the ambient light and the edge smoothing),
// and the scope's edge is a smooth circle with intermediate tones, not a
// staircase, also in a window of another shape, whose bars beside the canvas
// stay dark. The autopilot plays headless between the shots until it has
// passed the level's opening panel and raised the scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/headless.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

float Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A level as the autopilot plays it, stepped headless between window frames.
struct LevelRun {
  explicit LevelRun(const GameContent& content, int level, const std::filesystem::path& dataDir)
      : runtime({dataDir, 1}) {
    scenes::RegisterGameScenes(runtime, content);
    scenes::BuildPersistentManagers(runtime, content, DeploymentSettings{});
    runtime.AddSystem(std::make_unique<app::Autopilot>(runtime, app::AutopilotStyle::Play));
    DataManager::Instance()->currentLevelSelected = level;
    runtime.scenes().LoadScene(scenes::kGamePlayScene);
    engine::HeadlessRunner(runtime).StepFrames(2);
  }
  // Steps until the autopilot has raised the scope, for at most a minute of game time.
  bool RaiseTheScope() {
    engine::HeadlessRunner runner(runtime);
    for (int frame = 0; frame < 3600; ++frame) {
      if (const engine::SceneObject* scope = runtime.FindObject("ScopeOverlay"); scope && scope->activeInHierarchy()) return true;
      runner.StepFrames(1);
    }
    return false;
  }
  engine::Runtime runtime;
};

// The 3D view's pixels (above the ad banner, left of the HUD's column) that
// differ between a frame with shadows and the same frame without them by a
// step a player sees (4 of 255 in brightness): darker ones are shadows;
// more than a few lighter ones would mean the two frames are not the same.
struct ShadowDifference {
  int darker = 0, lighter = 0;
};
constexpr int kViewPixels = 1100 * 580;
ShadowDifference CompareShadows(const Picture& shadows, const Picture& plain) {
  ShadowDifference d;
  for (int y = 60; y < 640; ++y)
    for (int x = 0; x < 1100; ++x) {
      const float step = Luminance(plain.At(x, y)) - Luminance(shadows.At(x, y));
      if (step > 0.015f) ++d.darker;
      if (step < -0.015f) ++d.lighter;
    }
  return d;
}

// Where the scope's dark surround gives way to the view along a ray from the
// centre at `angle` degrees: the sub-pixel radius at which the brightness
// crosses half of what it is a few pixels inside; negative when there is no
// clean crossing. `intermediate` counts the pixels on the way that are neither.
float EdgeRadius(const Picture& p, float angle, int& intermediate) {
  const float cx = p.width * 0.5f, cy = p.height * 0.5f;
  const float dx = std::cos(glm::radians(angle)), dy = std::sin(glm::radians(angle));
  const auto at = [&](float r) { return Luminance(p.At(static_cast<int>(cx + dx * r), static_cast<int>(cy + dy * r))); };
  const float outer = std::min(cx, cy) - 2.f;
  float r = outer;
  while (r > 50.f && at(r) < 0.06f) r -= 0.25f;  // inwards to the first lit sample
  if (r <= 50.f || r >= outer) return -1.f;
  const float inside = at(r - 6.f);
  if (inside < 0.15f) return -1.f;
  float crossing = -1.f;
  for (float s = r + 3.f; s > r - 4.f; s -= 0.25f)
    if (at(s) >= inside * 0.5f) {
      crossing = s;
      break;
    }
  for (int k = static_cast<int>(r) + 3; k > static_cast<int>(r) - 4; --k) {
    const float v = at(static_cast<float>(k));
    if (v > 0.08f && v < inside * 0.8f) ++intermediate;
  }
  return crossing;
}

// The scope's edge, sampled between the reticle's arms, lies on one circle
// and shows intermediate tones.
void ExpectARoundSmoothEdge(const Picture& scoped) {
  std::vector<float> radii;
  int intermediate = 0, samples = 0;
  for (float angle = 5.f; angle < 360.f; angle += 3.f) {
    if (std::fmod(angle + 8.f, 90.f) < 16.f) continue;  // the reticle's posts
    ++samples;
    const float r = EdgeRadius(scoped, angle, intermediate);
    if (r > 0.f) radii.push_back(r);
  }
  ASSERT_GT(radii.size(), static_cast<size_t>(samples) / 2) << "the scope's edge is found around most of the circle";
  std::vector<float> sorted = radii;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  const float median = sorted[sorted.size() / 2];
  const auto onCircle = std::count_if(radii.begin(), radii.end(), [&](float r) { return std::abs(r - median) <= 1.f; });
  EXPECT_GE(static_cast<double>(onCircle), 0.85 * static_cast<double>(radii.size())) << "a round edge, no stair steps";
  EXPECT_GE(intermediate, static_cast<int>(radii.size()) / 3) << "intermediate tones along the edge";
}

// A level whose sun shines clearly: bright enough to cast shadows that read,
// through fog thin enough to show them, and a scope view light enough for its
// edge to be measured. Night and white-out levels are not.
bool SunlitAndClear(const LevelContent& level) {
  return level.gameplay.light.sunIntensity >= 0.6f && level.gameplay.fogDensity < 0.01f;
}

}  // namespace

TEST(LooksWindow, EveryLevelHasSunShadowsAndASmoothScopeEdge) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  engine::Log::SetEchoToStderr(false);
  const GameContent content = LoadGameContent(DefaultContentFolder());
  ASSERT_FALSE(content.levels.empty());
  for (size_t level = 0; level < content.levels.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const auto shot = [&](const std::string& what) { return kArtefacts / ("looks_level" + std::to_string(level) + "_" + what + ".png"); };
    const auto dataDir = [&](const std::string& what) {
      const auto folder = kArtefacts / ("looks-data-" + what);
      std::filesystem::remove_all(folder);
      return folder;
    };
    // Two runs from the same state draw the same frames on high graphics, without the shadows and with them.
    Picture scopedUnshadowed;
    {
      LevelRun plain(content, static_cast<int>(level), dataDir("unshadowed"));
      WindowScreenshot(plain.runtime, shot("start_unshadowed"), 1280, 720, 1, engine::GraphicsQuality::High, false);
      ASSERT_TRUE(plain.RaiseTheScope());
      scopedUnshadowed =
          WindowScreenshot(plain.runtime, shot("scoped_unshadowed"), 1280, 720, 1, engine::GraphicsQuality::High, false);
    }
    LevelRun run(content, static_cast<int>(level), dataDir("high"));
    ASSERT_EQ(WindowScreenshot(run.runtime, shot("start"), 1280, 720, 1).width, 1280);
    ASSERT_TRUE(run.RaiseTheScope());
    const Picture scoped = WindowScreenshot(run.runtime, shot("scoped"), 1280, 720, 1);
    ASSERT_EQ(scoped.width, 1280);
    ASSERT_EQ(scopedUnshadowed.width, 1280);

    if (SunlitAndClear(content.levels[level])) {
      // Through the scope at a distant target the shadows are small but there, beside what casts them.
      const ShadowDifference d = CompareShadows(scoped, scopedUnshadowed);
      EXPECT_GT(d.darker, 25) << "shadows on the ground";
      EXPECT_LT(d.darker, kViewPixels / 3) << "shadows beside objects, not over the whole view";
      // The edge smoothing may lighten a few pixels where a shadow's edge meets an object's.
      EXPECT_LT(d.lighter, 25 + d.darker / 10) << "the two runs drew the same frame";
      ExpectARoundSmoothEdge(scoped);
    }
    if (level == 0) {
      // A window of another shape keeps the lens round and its edge smooth.
      SCOPED_TRACE("1600x600");
      const Picture wide = WindowScreenshot(run.runtime, shot("scoped_wide"), 1600, 600, 1);
      ASSERT_EQ(wide.width, 1600);
      ExpectARoundSmoothEdge(wide);
      for (int x : {5, 1595}) EXPECT_LT(Luminance(wide.At(x, 300)), 0.06f) << "the bars beside the canvas are dark too";
    }
  }
}

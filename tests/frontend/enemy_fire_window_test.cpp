// An alerted enemy firing back, seen in a real window: the first level, whose
// smuggler holds his fire until the player's first shot. The player fires
// once into the sky past him and looks back; the picture is taken on a frame
// his muzzle flash shows (it lasts 0.05 s), and is kept as enemy_firing.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "platform/first_person.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"
#include "world/attack_player_script.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// The muzzle flash's unlit pure yellow (through a little fog), apart from the
// paler yellow of the texts and the slider and from skin.
bool IsFlash(const engine::Color& c) { return c.r > 0.93f && c.g > 0.86f && c.b < 0.16f; }

// Flash-coloured pixels in the view of the level, above the player's rifle and
// left of the zoom slider (whose bar and the pause button share the colour).
int FlashPixels(const Picture& picture) {
  int count = 0;
  for (int y = 0; y < picture.height * 2 / 3; ++y)
    for (int x = 0; x < picture.width * 7 / 8; ++x) count += IsFlash(picture.At(x, y));
  return count;
}

class EnemyFireWindow : public ShippedGameplayTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  void PressAt(const engine::Vec2& canvas) {
    const engine::Vec2 pixel = runtime().screen().ToScreen(canvas);
    auto& pointer = runtime().system<engine::UiSystem>();
    pointer.PointerDown(pixel);
    StepFrames(2);
    pointer.PointerUp(pixel);
    StepFrames(1);
  }
  engine::Vec2 CentreOf(const std::string& path) { return engine::RectTransform::Of(Ui(path)).worldRect().center(); }
};

TEST_F(EnemyFireWindow, AnAlertedEnemyFiresWithAMuzzleFlash) {
  Open(0);
  Press(panel_button::kSideStart);
  StepSeconds(0.5f);
  auto* smuggler = runtime().FindObject("Level_0")->transform().Find("Smuggler")->object().GetComponent<AttackPlayerScript>();
  ASSERT_TRUE(smuggler && smuggler->muzzleFlash);

  // Zoomed (past 20 the first level snaps the zoom), a shot into the sky, and the view back on him.
  const engine::Rect slider = engine::RectTransform::Of(Ui("GamePlayHUD/ZoomSlider")).worldRect();
  PressAt({slider.center().x, slider.min.y + 0.5f * slider.size().y});
  engine::Transform& holder = runtime().FindFirst<engine::FirstPersonController>()->object().FirstChild()->transform();
  const engine::Vec3 rest = holder.localEulerAngles();
  holder.SetLocalEulerAngles({-40.f, 0.f, 0.f});
  PressAt(CentreOf("GamePlayHUD/TouchRig/FireButton"));
  holder.SetLocalEulerAngles(rest);
  StepSeconds(1.f);  // the shot's kick dies away
  ASSERT_TRUE(RunUntil([&] { return smuggler->muzzleFlash->activeInHierarchy(); }, 60 * 5)) << "he fires back";

  const Picture shot = WindowScreenshot(runtime(), kArtefacts / "enemy_firing.png", 1280, 720, 1);
  EXPECT_GT(FlashPixels(shot), 12) << "the picture shows his muzzle flash";
  StepSeconds(0.2f);
  EXPECT_FALSE(smuggler->muzzleFlash->activeInHierarchy()) << "and the flash goes out";
}

}  // namespace

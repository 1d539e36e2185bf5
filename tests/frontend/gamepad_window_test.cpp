// A gamepad plays the first level in the window: its events go into SDL's
// event queue, as a plugged-in pad's would, and the window reads them. The
// d-pad moves the focus, A presses, the left trigger zooms, the right trigger
// fires on its release, and the right stick looks past its dead zone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "core/data_manager.h"
#include "frontend/input_router.h"
#include "frontend/sdl_events.h"
#include "frontend/window_app.h"
#include "platform/engine/input/input_names.h"
#include "platform/touch_input.h"
#include "platform/ui_focus.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "tests/support/shipped_gameplay.h"
#include "tests/support/shipped_menu.h"

namespace {

void PushButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  SDL_PushEvent(&e);
}

class GamepadWindowTest : public ShippedMenuTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  }
  engine::Button* ButtonAt(const std::string& path) {
    engine::SceneObject* object = Find(path);
    return object && object->activeInHierarchy() ? object->GetComponent<engine::Button>() : nullptr;
  }
  // The d-pad press that moves the focus toward `target`, A once it is there.
  Uint8 TowardButton(engine::Button& target) {
    auto& focus = runtime().system<engine::UiFocus>();
    engine::Selectable* at = focus.focused();
    if (at == &target) return SDL_CONTROLLER_BUTTON_A;
    if (!at) return SDL_CONTROLLER_BUTTON_DPAD_DOWN;  // the first move picks a button
    const engine::Vec2 from = engine::RectTransform::Of(at->object()).worldRect().center();
    const engine::Vec2 to = engine::RectTransform::Of(target.object()).worldRect().center();
    if (std::abs(to.y - from.y) > 1.f) return to.y < from.y ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
    return to.x < from.x ? SDL_CONTROLLER_BUTTON_DPAD_LEFT : SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
};

TEST_F(GamepadWindowTest, AGamepadPlaysTheFirstLevelFromItsObjectiveToTheMenu) {
  runtime().system<engine::UiFocus>();
  DataManager::Instance()->currentLevelSelected = 0;
  runtime().scenes().LoadScene(scenes::kGamePlayScene);
  enum class Phase { Objective, Zoom, Aim, Fire, Release, Result, Menu } phase = Phase::Objective;
  int frame = 0, waitUntil = 0;
  bool buttonHeld = false;
  Uint8 held = 0;
  frontend::WindowOptions options;
  options.maxSeconds = 60.0;
  options.uncapped = true;
  auto script = [&] {
    ++frame;
    if (ads().card()) return false;  // waited out, as a pad cannot press the card's close button
    if (buttonHeld) {
      PushButton(held, false);
      buttonHeld = false;
      return false;
    }
    if (frame < waitUntil) return false;
    auto press = [&](const char* path) {
      if (engine::Button* target = ButtonAt(path)) {
        held = TowardButton(*target);
        PushButton(held, true);
        buttonHeld = true;
        return held == SDL_CONTROLLER_BUTTON_A;
      }
      return false;
    };
    switch (phase) {
      case Phase::Objective:
        if (ButtonAt(panel_button::kSideStart)) press(panel_button::kSideStart);
        else if (ButtonAt(panel_button::kCentreStart)) press(panel_button::kCentreStart);
        else if (GameManager::Instance() && GameManager::Instance()->gameStarted && runtime().time().timeScale > 0.99f)
          phase = Phase::Zoom;
        return false;
      case Phase::Zoom:
        PushAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        phase = Phase::Aim;
        return false;
      case Phase::Aim:
        PushAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        waitUntil = frame + 60;
        phase = Phase::Fire;
        return false;
      case Phase::Fire:
        PushAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        phase = Phase::Release;
        return false;
      case Phase::Release:
        PushAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        phase = Phase::Result;
        return false;
      case Phase::Result:
        if (press(panel_button::kMenu)) phase = Phase::Menu;
        return false;
      case Phase::Menu:
        return Shown("MainMenuScreen");
    }
    return false;
  };
  ASSERT_EQ(frontend::RunWindow(runtime(), options, script), 0);
  EXPECT_EQ(phase, Phase::Menu) << "the pad reached the result panel and left it";
  EXPECT_TRUE(Shown("MainMenuScreen"));
  EXPECT_EQ(DataManager::Instance()->GetTotalLevelsUnlocked(), 2) << "the level was won";
}

}  // namespace

// Without a window: the stick's response and what a held stick feeds per frame.
TEST(GamepadStick, ARightStickLooksPastItsDeadZoneAlongACurve) {
  const struct {
    float axis, look;
  } cases[] = {{0.f, 0.f}, {0.1f, 0.f}, {-0.15f, 0.f}, {1.f, 1.f}, {-1.f, -1.f}, {0.575f, 0.25f}};
  for (const auto& c : cases) EXPECT_NEAR(frontend::StickResponse(c.axis), c.look, 1e-4f) << c.axis;
}

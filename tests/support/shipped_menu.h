// The shipped main-menu scene (with the gameplay scene behind it) over the
// shipped content, opened in a fresh program run and played through the UI
// pointer.
#pragma once

#include <string>
#include <vector>

#include "core/game_content.h"
#include "platform/ads.h"
#include "tests/support/ui_fixture.h"
#include "ui/main_menu.h"

class ShippedMenuTest : public UiTest {
 protected:
  ShippedMenuTest();

  // Loads the menu scene and closes the interstitial it shows, as a player would.
  void OpenMenu();
  // The object at `path` below the menu's canvas, else below the gameplay
  // canvas (whose panels share names), else by its name alone.
  engine::SceneObject* Find(const std::string& path);
  bool Shown(const std::string& path);
  // Presses the shown button at `path` where a player would (at its centre), then steps a frame.
  void Press(const std::string& path);
  // Which of the seven screens MainMenu switches are shown.
  std::vector<std::string> ShownScreens();

  MainMenu& menu();
  engine::LocalAdService& ads();

  static const std::vector<std::string> kScreens;
  GameContent content;
};

// MissionSelectionUIHandler: the mission selection screen of the main menu.
// Each time it is shown it scrolls the row of level buttons to the newest
// unlocked level, selects that level (DataManager::currentLevelSelected),
// shows its texts and the selected gun's picture and name. A click on an
// unlocked button selects that level; only the selected button is marked. A
// click on a locked one changes no choice: `lockedNotice` says which mission
// to win first, and the play button stays for the level chosen.
// A save with more unlocked levels than buttons counts as all buttons unlocked.
// One per main-menu scene.
#pragma once

#include <vector>

#include "core/singleton_base.h"
#include "platform/engine/ui/ui.h"
#include "ui/level_button_ui_handler.h"
#include "ui/row_scroller.h"

class MissionSelectionUIHandler : public SingletonBase<MissionSelectionUIHandler> {
 public:
  engine::Ref<engine::Label> levelName;
  engine::Ref<engine::Label> levelHeading;
  engine::Ref<engine::Label> levelDescription;
  engine::Ref<engine::Label> targetDescription;
  engine::Ref<engine::Label> selectedGunName;
  int currentSeletedLevel = 0;
  std::vector<engine::Ref<LevelButtonUIHandler>> buttonUIHanadler;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::Image> gunImage;
  engine::Ref<engine::SceneObject> playButton;
  engine::Ref<RowScroller> scroller;
  engine::Ref<engine::Label> lockedNotice;

  // Distance between two buttons of the row, canvas units.
  static constexpr int kButtonSpacing = 250;

  void SetLevelUI();
  void SetCurrentLevel(int currentLevel);
  void ShowSelectedGunIconAndName();

 protected:
  // Replaces the base creation step: the screen belongs to one menu scene.
  void OnCreate() override;
  void OnActivate() override;

 private:
  // The unlocked levels as the row can show them: 1 up to the number of buttons.
  int UnlockedButtons() const;
  LevelButtonUIHandler* Button(int index) const;
  void ShowLevelTexts(const LevelButtonUIHandler& button);
  // Marks `selected` and unmarks every other button (the scale, the underline).
  void MarkOnly(int selected, const GameStaticDataContainer& looks);
  void ShowGunPicture();
};

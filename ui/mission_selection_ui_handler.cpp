/*
 * Sets the mission row up on activation and handles level choices after that. OnActivate scrolls
 * the row, then SetLevelUI numbers the buttons, marks which are locked and selects the newest
 * unlocked level, and ShowGunPicture loads the selected gun's picture. SetCurrentLevel handles a
 * later choice. Both selection paths write the choice twice, to currentSeletedLevel and to
 * DataManager::currentLevelSelected, and the two must stay equal. Indexes count from 0, while the
 * numbers shown to the player count from 1.
 */
#include "ui/mission_selection_ui_handler.h"

#include <algorithm>
#include <string>

#include "core/data_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/resources.h"
#include "services/vuskel_analytics_manager.h"

namespace {

// std::to_string writes six decimals, so "-12.500000" becomes "-12.5" and "-500.000000" becomes
// "-500". The decimal point stops the erase, which keeps the zeros of the whole part.
std::string Decimal(float x) {
  std::string text = std::to_string(x);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void MissionSelectionUIHandler::OnCreate() { instance = this; }

void MissionSelectionUIHandler::OnActivate() {
  VuskelAnalyticsManager::reportGeneralEvent("LS_LD");
  const int newest = UnlockedButtons() - 1;
  // Without a scroller the row moves left by one spacing per button before the newest: with five
  // levels unlocked, newest is 4 and x is -1000.
  const float x = scroller ? scroller->RowXShowing(newest) : static_cast<float>(newest * -kButtonSpacing);
  engine::Log::Info("VF :" + Decimal(x) + " X Position :" + Decimal(x));
  if (rect) {
    engine::Transform& row = rect->transform();
    row.SetLocalPosition({x, row.localPosition().y, 0.f});
  }
  SetLevelUI();
  ShowGunPicture();
  // A notice left from an earlier visit would otherwise still be showing.
  if (lockedNotice) lockedNotice->text.clear();
}

int MissionSelectionUIHandler::UnlockedButtons() const {
  const DataManager* data = DataManager::Instance();
  const int unlocked = data ? data->GetTotalLevelsUnlocked() : 1;
  // With 12 levels unlocked and 10 buttons this gives 10. The inner max keeps the upper bound at 1
  // or more, since std::clamp is undefined when its bounds cross; an empty row therefore yields 1,
  // and Button(0) then returns null.
  return std::clamp(unlocked, 1, std::max(1, static_cast<int>(buttonUIHanadler.size())));
}

// Returns null for an index outside the row, so callers test the result before using it.
LevelButtonUIHandler* MissionSelectionUIHandler::Button(int index) const {
  if (index < 0 || index >= static_cast<int>(buttonUIHanadler.size())) return nullptr;
  return buttonUIHanadler[static_cast<size_t>(index)].get();
}

void MissionSelectionUIHandler::SetLevelUI() {
  DataManager* data = DataManager::Instance();
  if (!data || !data->allStaticData) return;
  const GameStaticDataContainer& looks = *data->allStaticData;
  const int unlocked = UnlockedButtons();
  const int newest = unlocked - 1;
  for (int i = 0; i < static_cast<int>(buttonUIHanadler.size()); ++i) {
    LevelButtonUIHandler* button = Button(i);
    if (!button) continue;
    if (button->levelName) button->levelName->text = std::to_string(i + 1);
    button->levelIndex = i;
    button->locked = i >= unlocked;
  }
  LevelButtonUIHandler* selected = Button(newest);
  // With no button to select, the stored choice stays as it was.
  if (!selected) return;
  MarkOnly(newest, looks);
  currentSeletedLevel = newest;
  data->currentLevelSelected = newest;
  ShowLevelTexts(*selected);
  ShowSelectedGunIconAndName();
  // The newest unlocked level can always be played, whatever was looked at last time.
  if (playButton) playButton->SetActive(true);
}

void MissionSelectionUIHandler::SetCurrentLevel(int currentLevel) {
  DataManager* data = DataManager::Instance();
  LevelButtonUIHandler* chosen = Button(currentLevel);
  if (!data || !data->allStaticData || !chosen) return;
  const GameStaticDataContainer& looks = *data->allStaticData;
  // A locked level changes no choice: the notice says what opens it.
  if (currentLevel >= UnlockedButtons()) {
    // The index doubles as the number of the mission before it: index 4 is mission 5, and the
    // notice names mission 4.
    if (lockedNotice) lockedNotice->text = "LOCKED: WIN MISSION " + std::to_string(currentLevel) + " FIRST";
    return;
  }
  if (lockedNotice) lockedNotice->text.clear();
  if (playButton) playButton->SetActive(true);
  MarkOnly(currentLevel, looks);
  ShowLevelTexts(*chosen);
  currentSeletedLevel = currentLevel;
  data->currentLevelSelected = currentLevel;
}

// Restyles the whole row each time, so the previous selection need not be known. The selected test
// comes first because a selected level is normally unlocked too: with three unlocked and index 1
// selected, 0 and 2 get the unlocked look and 3 onward the locked one.
void MissionSelectionUIHandler::MarkOnly(int selected, const GameStaticDataContainer& looks) {
  const int unlocked = UnlockedButtons();
  for (int i = 0; i < static_cast<int>(buttonUIHanadler.size()); ++i) {
    LevelButtonUIHandler* button = Button(i);
    if (!button) continue;
    if (button->firstChild) button->firstChild->SetActive(i == selected);
    if (i == selected)
      button->ShowSelected(looks);
    else if (i < unlocked)
      button->ShowUnlocked(looks, true);
    else
      button->ShowLocked(looks, true);
  }
}

void MissionSelectionUIHandler::ShowLevelTexts(const LevelButtonUIHandler& button) {
  // A button without level data leaves the previous texts standing.
  if (!button.levelData) return;
  const LevelsData& level = *button.levelData;
  if (levelName) levelName->text = level.levelName;
  if (levelHeading) levelHeading->text = level.missionHeading;
  if (levelDescription) levelDescription->text = level.missionDescription;
  if (targetDescription) targetDescription->text = level.targetDescription;
}

void MissionSelectionUIHandler::ShowSelectedGunIconAndName() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->allStaticData || !selectedGunName) return;
  const std::vector<GunsData>& guns = data->allStaticData->gunData;
  const int gun = data->SelectedGun();
  // A gun index outside the table empties the name instead of reading past the vector.
  selectedGunName->text = gun >= 0 && gun < static_cast<int>(guns.size()) ? guns[static_cast<size_t>(gun)].GunName : "";
}

void MissionSelectionUIHandler::ShowGunPicture() {
  const DataManager* data = DataManager::Instance();
  if (!data || !gunImage) return;
  const std::string path = "LevelSelectionGunsRender/" + std::to_string(data->SelectedGun()) + "/render";
  std::shared_ptr<const engine::Sprite> sprite = engine::Resources::Of(runtime()).LoadSprite(path);
  // Without a picture (the loader has logged why) the gun's name stands alone.
  gunImage->object().SetActive(sprite != nullptr);
  if (!sprite) return;
  engine::Log::Info("SP :" + sprite->name);
  // The image is given the path, not the sprite; the load above decides whether the picture shows.
  gunImage->sprite = path;
}

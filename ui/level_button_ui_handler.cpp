/*
 * Dresses one level button as locked, unlocked or selected and passes its clicks to the mission
 * screen. The Show methods set texts, sprites and colours through ApplyLook, then scale and
 * crosshair pulse through a scale method. These helpers begin with Prepare, which sets up once, so
 * it does not matter whether OnCreate has run yet.
 */
#include "ui/level_button_ui_handler.h"

#include <string>

#include "platform/engine/base/log.h"
#include "services/vuskel_analytics_manager.h"
#include "ui/mission_selection_ui_handler.h"

namespace {
constexpr float kSelectedScale = 1.1f;
constexpr float kSelectSeconds = 0.5f;
constexpr float kNormalSeconds = 0.01f;
const engine::Color kWhite{1.f, 1.f, 1.f, 1.f};
}  // namespace

void LevelButtonUIHandler::OnCreate() { Prepare(); }

void LevelButtonUIHandler::Prepare() {
  // Without this guard a second call would add the listener again, and one click would be reported
  // twice.
  if (prepared_) return;
  prepared_ = true;
  if (PulseAnimation* pulse = crossHairAnimation()) pulse->Rewind();
  levelButton = GetComponent<engine::Button>();
  if (levelButton) levelButton->onClick.AddListener(this, &LevelButtonUIHandler::OnButtonClick);
}

PulseAnimation* LevelButtonUIHandler::crossHairAnimation() const {
  return crossHair ? crossHair->GetComponent<PulseAnimation>() : nullptr;
}

void LevelButtonUIHandler::OnButtonClick() {
  VuskelAnalyticsManager::reportGeneralEvent("user_select_level" + std::to_string(levelIndex));
  if (MissionSelectionUIHandler* screen = MissionSelectionUIHandler::Instance()) screen->SetCurrentLevel(levelIndex);
}

void LevelButtonUIHandler::SetScaleSelectedSelected() {
  Prepare();
  engine::Log::Info("Here in the play do tween");
  // The earlier tween is ended first, or two would drive the same scale at once.
  scaleTween_.Kill();
  scaleTween_ = engine::Tween::Scale(transform(), kSelectedScale, kSelectSeconds).SetLink(object());
  if (PulseAnimation* pulse = crossHairAnimation()) pulse->Play();
}

void LevelButtonUIHandler::SetNormalScale() {
  Prepare();
  scaleTween_.Kill();
  scaleTween_ = engine::Tween::Scale(transform(), 1.f, kNormalSeconds).SetLink(object());
  if (PulseAnimation* pulse = crossHairAnimation()) {
    // Rewound as well as paused, so that the crosshair rests at the start of its pulse, not
    // partway through.
    pulse->Rewind();
    pulse->Pause();
  }
}

void LevelButtonUIHandler::ApplyLook(const std::string& status, const engine::Color& statusColor,
                                     const std::string& sprite, const engine::Color& color) {
  Prepare();
  if (levelStatus) {
    levelStatus->text = status;
    levelStatus->color = statusColor;
  }
  if (levelImage) levelImage->sprite = sprite;
  if (levelName) levelName->color = color;
  if (crossHair)
    if (auto* picture = crossHair->GetComponent<engine::Image>()) picture->color = color;
}

void LevelButtonUIHandler::ShowLocked(const GameStaticDataContainer& looks, bool withScale) {
  ApplyLook(looks.lockedText, looks.lockedTextColor, looks.lockedSprite, looks.lockedTextColor);
  // Without withScale, a running tween and pulse carry on untouched.
  if (withScale) SetNormalScale();
}

void LevelButtonUIHandler::ShowUnlocked(const GameStaticDataContainer& looks, bool withScale) {
  // The status text is white here; unlockedTextColor goes to the level name and the crosshair.
  ApplyLook(looks.unlockedText, kWhite, looks.unlockedSprite, looks.unlockedTextColor);
  if (withScale) SetNormalScale();
}

void LevelButtonUIHandler::ShowSelected(const GameStaticDataContainer& looks) {
  ApplyLook(looks.selectedText, looks.selectedTextColor, looks.levelSelected, looks.selectedTextColor);
  SetScaleSelectedSelected();
}

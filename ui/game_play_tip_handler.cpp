/*
 * Publishes itself as the scene's instance, fills both labels before it switches the overlay on,
 * and skips a reference that is unset.
 */
#include "ui/game_play_tip_handler.h"

void GamePlayTipHandler::OnCreate() {
  instance = this;
  RegisterOperation("HideCautionScreen", &GamePlayTipHandler::HideCautionScreen);
}

void GamePlayTipHandler::ShowCautionScreen(const std::string& topTextValue, const std::string& littleDetailValue) {
  if (topText) topText->text = topTextValue;
  if (littleDetail) littleDetail->text = littleDetailValue;
  if (obj) obj->SetActive(true);
}

void GamePlayTipHandler::HideCautionScreen() {
  if (obj) obj->SetActive(false);
}

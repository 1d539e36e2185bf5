/*
 * Adds one click listener at creation; each click looks the sound manager up afresh instead of
 * holding a pointer.
 */
#include "ui/button_sound_handler.h"

#include "core/sound_manager.h"

void ButtonSoundHandler::OnCreate() {
  button = GetComponent<engine::Button>();
  if (!button || !SoundManager::Instance()) return;
  button->onClick.AddListener([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  });
}

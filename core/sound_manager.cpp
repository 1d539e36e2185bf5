/*
 * Builds the kill-sound source on creation and forwards play and pause requests, doing nothing for
 * a source that is not set.
 */
#include "core/sound_manager.h"

void SoundManager::OnCreate() {
  SingletonBase::OnCreate();
  // A source already assigned is kept, and no holder object is built for it.
  if (enemyKilled) return;
  engine::SceneObject* holder = runtime().CreateObject("enemyKilledAudioSoure", &object());
  runtime().Build([&] {
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->playOnCreation = false;
    source->clip = enemyKilledAudioClip;
    enemyKilled = source;
  });
}

void SoundManager::PlayButtonSound() {
  if (uiEffectSounds) uiEffectSounds->Play();
}

void SoundManager::PlayEnemyKilledSound() {
  if (enemyKilled) enemyKilled->PlayOneShot(enemyKilledAudioClip);
}

void SoundManager::PlayMusic(engine::ClipPtr clip) {
  if (!gamePlayAudioSource) return;
  // The clip stays on the source, so a later ResumeMusic plays this one.
  gamePlayAudioSource->clip = std::move(clip);
  gamePlayAudioSource->Play();
}

void SoundManager::ResumeMusic() {
  if (gamePlayAudioSource) gamePlayAudioSource->Play();
}

void SoundManager::PauseMusic() {
  if (gamePlayAudioSource) gamePlayAudioSource->Pause();
}

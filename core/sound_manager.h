// SoundManager: the music source and two effect sources for the whole run.
// The first instance survives scene loads (the music goes on across them);
// copies that later scenes bring destroy themselves.
#pragma once

#include "core/singleton_base.h"
#include "platform/engine/audio/audio.h"

class SoundManager : public SingletonBase<SoundManager> {
 public:
  engine::Ref<engine::AudioSource> uiEffectSounds;
  engine::Ref<engine::AudioSource> enemyKilled;
  engine::Ref<engine::AudioSource> gamePlayAudioSource;
  engine::ClipPtr enemyKilledAudioClip;
  engine::ClipPtr mmSound;
  engine::ClipPtr gpSound;

  void PlayButtonSound();
  // One-shot, overlapping any kill sound already playing.
  void PlayEnemyKilledSound();
  void PlayMusic(engine::ClipPtr clip);
  void ResumeMusic();
  void PauseMusic();

 protected:
  void OnCreate() override;
};

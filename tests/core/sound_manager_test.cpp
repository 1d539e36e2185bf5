/*
 * Checks the kill sound and the music of the sound manager on a headless runtime. The first test
 * leaves out the kill source, so the manager has to make its own as a child object. The second
 * supplies a music source and follows it through pause, resume and a scene load.
 */
#include "core/sound_manager.h"
#include "platform/engine/audio/audio_synth.h"
#include "tests/support/headless_fixture.h"

using SoundManagerTest = HeadlessTest;

TEST_F(SoundManagerTest, AManagerWithoutAKillSourceMakesOneThatStaysSilentUntilAKillAndKillsOverlap) {
  SoundManager* sound = nullptr;
  runtime().Build([&] {
    sound = runtime().CreateObject("SoundManager")->AddComponent<SoundManager>();
    sound->enemyKilledAudioClip = engine::SynthesizedClip("kill");
  });
  ASSERT_TRUE(sound->enemyKilled);
  EXPECT_EQ(sound->enemyKilled->object().name(), "enemyKilledAudioSoure");
  EXPECT_EQ(sound->enemyKilled->object().parent(), &sound->object());
  // A source that played on creation would have started by the end of this frame.
  StepFrames(1);
  EXPECT_FALSE(sound->enemyKilled->isPlaying());

  sound->PlayEnemyKilledSound();
  StepFrames(2);
  // Coming two frames after the first, this kill must add a second voice, not cut off the one
  // still sounding.
  sound->PlayEnemyKilledSound();
  EXPECT_EQ(sound->enemyKilled->voiceCount(), 2);
}

TEST_F(SoundManagerTest, MusicPausesResumesAndFollowsTheManagerAcrossLoads) {
  SoundManager* sound = nullptr;
  runtime().Build([&] {
    auto* o = runtime().CreateObject("SoundManager");
    sound = o->AddComponent<SoundManager>();
    auto* music = o->AddComponent<engine::AudioSource>();
    // Off, so that the music heard below comes from PlayMusic alone.
    music->playOnCreation = false;
    music->loop = true;
    sound->gamePlayAudioSource = music;
  });
  sound->PlayMusic(engine::SynthesizedClip("music_gameplay"));
  EXPECT_TRUE(sound->gamePlayAudioSource->isPlaying());
  sound->PauseMusic();
  EXPECT_FALSE(sound->gamePlayAudioSource->isPlaying());
  sound->ResumeMusic();
  EXPECT_TRUE(sound->gamePlayAudioSource->isPlaying());

  // The scene builds nothing, so the manager and music found after the load must be the ones from
  // before it.
  runtime().scenes().Register({2, "GamePlay", [](engine::Runtime&) {}});
  runtime().scenes().LoadScene("GamePlay");
  EXPECT_EQ(SoundManager::Instance(), sound);
  EXPECT_TRUE(sound->gamePlayAudioSource->isPlaying());
}

/*
 * Plays short clips built in memory and checks the exact samples a mixer returns for them. The
 * fixture creates sources in a headless runtime, and its pull helper asks the mixer for a number
 * of frames, which also moves playback on by that many. Each expected value therefore depends on
 * how many frames were pulled before it, and the order of the pulls in a test matters. One test
 * has no mixer for most of its length and lets stepped frames move playback instead.
 */
#include <memory>
#include <vector>

#include "platform/engine/audio/audio.h"
#include "tests/support/headless_fixture.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipPtr;

namespace {
// A clip whose frame i holds value(i) on every channel.
ClipPtr MakeClip(int frames, float (*value)(int, int), int channels = 1, int sampleRate = engine::kAudioSampleRate) {
  // Samples are interleaved: all channels of frame 0, then all channels of frame 1. The callback
  // also gets the frame count, so that a shape can scale itself to the length of the clip.
  auto clip = std::make_shared<AudioClip>();
  clip->name = "test";
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) clip->samples.push_back(value(i, frames));
  return clip;
}
// A quarter, its half and its double are exact in binary, so sums and volumes can be compared
// without a tolerance.
float Quarter(int, int) { return 0.25f; }
// The value tells the position that was read: 0.3 from a 100-frame ramp is frame 30. It starts at
// 0 and ends just below 1.
float Ramp(int i, int frames) { return static_cast<float>(i) / static_cast<float>(frames); }

class AudioTest : public HeadlessTest {
 protected:
  // The fields are set inside the Build callback because playOnCreation has to be in place when
  // the source becomes active; an eager source is already playing when this returns.
  AudioSource* MakeSource(ClipPtr clip = nullptr, bool playOnCreation = false) {
    AudioSource* source = nullptr;
    runtime().Build([&] {
      source = runtime().CreateObject("speaker")->AddComponent<AudioSource>();
      source->clip = std::move(clip);
      source->playOnCreation = playOnCreation;
    });
    return source;
  }
  // Interleaved stereo output of the next `frames` frames.
  std::vector<float> Pull(AudioMixer& mixer, int frames) {
    // Prefilled with a value outside -1..1, so a sample the mixer leaves unwritten fails a check
    // instead of passing for silence.
    std::vector<float> out(2 * frames, -9.f);
    mixer.Mix(out.data(), frames);
    return out;
  }
};
}  // namespace

TEST_F(AudioTest, TwoOneShotsOfAClipOverlapAndTheirSumIsHeard) {
  const ClipPtr clip = MakeClip(4800, Quarter);  // 0.1 s
  AudioSource* source = MakeSource();
  AudioMixer mixer(runtime());

  // The first shot covers frames 0 to 4800 and the second, started after 1200, covers 1200 to
  // 6000. The pulls of 1200, 3600 and 1200 end exactly on these borders.
  source->PlayOneShot(clip);
  EXPECT_TRUE(source->isPlaying());
  auto out = Pull(mixer, 1200);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);  // a mono clip plays on both channels

  source->PlayOneShot(clip);  // the first one is a quarter through
  out = Pull(mixer, 3600);
  EXPECT_FLOAT_EQ(out.front(), 0.5f);
  EXPECT_FLOAT_EQ(out.back(), 0.5f);

  out = Pull(mixer, 1200);  // the first has ended, the second plays on
  EXPECT_FLOAT_EQ(out.front(), 0.25f);
  EXPECT_FLOAT_EQ(out.back(), 0.25f);
  EXPECT_FALSE(source->isPlaying());
  out = Pull(mixer, 10);
  EXPECT_FLOAT_EQ(out.front(), 0.f);
}

TEST_F(AudioTest, MasterVolumeSourceVolumeAndMuteScaleTheOutput) {
  struct Case {
    float master, volume;
    bool mute;
    float expected;
  };
  // Expected is 0.25 × master × volume, with master limited to 1: 0.5 × 0.5 gives 0.0625, while a
  // master of 2 still gives 0.25. Mute gives 0 whatever the volumes are.
  const Case cases[] = {
      {1.f, 1.f, false, 0.25f}, {0.5f, 1.f, false, 0.125f}, {0.5f, 0.5f, false, 0.0625f},
      {0.f, 1.f, false, 0.f},   {2.f, 1.f, false, 0.25f},   {1.f, 1.f, true, 0.f},
  };
  AudioSource* source = MakeSource(MakeClip(4800, Quarter));
  source->loop = true;
  source->Play();
  AudioMixer mixer(runtime());
  auto& listener = runtime().system<AudioSystem>().listener();
  for (const Case& c : cases) {
    listener.SetVolume(c.master);
    source->volume = c.volume;
    source->mute = c.mute;
    const auto out = Pull(mixer, 64);
    // Indices 10 and 11 are the left and right samples of frame 5.
    EXPECT_FLOAT_EQ(out[10], c.expected) << "master " << c.master << " volume " << c.volume << " mute " << c.mute;
    EXPECT_FLOAT_EQ(out[11], c.expected);
  }
  EXPECT_FLOAT_EQ(listener.volume(), 1.f);  // 2 was clamped
}

TEST_F(AudioTest, PitchAndTheOutputRateSetHowFastAClipIsReadAndSoItsLength) {
  struct Case {
    float pitch;
    int clipRate, outputRate;
    int outputFrames;  // frames the 4800-frame clip lasts
  };
  // The length in output frames is 4800 × outputRate / (clipRate × pitch). A 24000 Hz clip on a
  // 48000 Hz output gives 4800 × 48000 / 24000 = 9600.
  const Case cases[] = {
      {1.f, 48000, 48000, 4800}, {2.f, 48000, 48000, 2400}, {0.5f, 48000, 48000, 9600}, {1.f, 48000, 24000, 2400},
      {1.f, 24000, 48000, 9600},
  };
  for (const Case& c : cases) {
    AudioSource* source = MakeSource(MakeClip(4800, Ramp, 1, c.clipRate));
    source->pitch = c.pitch;
    source->Play();
    // Lives inside the loop body, so that it is gone before the next case makes its own; a runtime
    // takes only one mixer at a time.
    AudioMixer mixer(runtime(), c.outputRate);
    // Stops one frame short of the end, where the source must still be playing; the two frames
    // pulled later carry it past the end.
    auto out = Pull(mixer, c.outputFrames - 1);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    // Frame k of the output reads the ramp at k × the rate of reading.
    const float rate = 4800.f / static_cast<float>(c.outputFrames);
    EXPECT_NEAR(out[2 * 1000], 1000.f * rate / 4800.f, 1e-4f) << "pitch " << c.pitch;
    Pull(mixer, 2);
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
    runtime().DestroyNow(&source->object());
  }
}

TEST_F(AudioTest, StoppedPausedAndInactiveSourcesAreSilent) {
  AudioSource* source = MakeSource(MakeClip(4800, Ramp));
  AudioMixer mixer(runtime());
  source->Play();
  Pull(mixer, 480);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  auto out = Pull(mixer, 480);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  // The 480 frames pulled during the pause must not count: the next sample is 480 / 4800 = 0.1,
  // not 0.2.
  source->UnPause();  // goes on from where it was held
  out = Pull(mixer, 1);
  EXPECT_NEAR(out[0], 480.f / 4800.f, 1e-5f);

  source->PlayOneShot(source->clip);
  source->Stop();  // ends the one-shot too
  EXPECT_FALSE(source->isPlaying());
  out = Pull(mixer, 480);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FLOAT_EQ(out[959], 0.f);

  source->Play();
  source->object().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(LogContains("cannot play while inactive"));
  out = Pull(mixer, 480);
  // Index 100 is frame 50, where a playing ramp would be about 0.01. Index 0 would prove nothing,
  // since the ramp itself starts at 0.
  EXPECT_FLOAT_EQ(out[100], 0.f);
}

TEST_F(AudioTest, ALoopingClipWrapsAndAStereoClipKeepsItsSidesAndTheSumIsClipped) {
  AudioSource* looping = MakeSource(MakeClip(100, Ramp));
  looping->loop = true;
  looping->Play();
  AudioMixer mixer(runtime());
  auto out = Pull(mixer, 250);
  // Output frame 230 of a 100-frame loop is clip frame 30, so the ramp reads 0.3.
  EXPECT_NEAR(out[2 * 230], 0.3f, 1e-5f);
  EXPECT_TRUE(looping->isPlaying());
  // Silences the loop, which would otherwise add to the stereo samples below.
  looping->Stop();

  auto stereo = std::make_shared<AudioClip>();
  stereo->channels = 2;
  stereo->samples = {0.6f, -0.2f, 0.6f, -0.2f, 0.6f, -0.2f, 0.6f, -0.2f};
  AudioSource* source = MakeSource();
  source->PlayOneShot(stereo);
  out = Pull(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], 0.6f);
  EXPECT_FLOAT_EQ(out[1], -0.2f);
  // Two of the first shot's four frames are left, so both shots sound in the next frame: 1.2 is
  // cut to 1, while -0.4 passes unchanged.
  source->PlayOneShot(stereo);  // 0.6 + 0.6 goes past full scale
  out = Pull(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 1.f);
  EXPECT_FLOAT_EQ(out[1], -0.4f);
}

TEST_F(AudioTest, HeadlessPlaybackFollowsRealFrameTimeAndStopsAtTheClipsEnd) {
  AudioSource* source = MakeSource(MakeClip(48000, Quarter));  // 1 s
  source->Play();
  time().timeScale = 0.f;  // audio runs in real time
  // A step is 1/60 s, so the 1 s clip is still playing after 59 steps and ends with the 60th.
  StepFrames(59);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 59.f / 60.f, 1e-3f);
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());

  source->pitch = 2.f;
  source->Play();
  StepFrames(30);
  EXPECT_FALSE(source->isPlaying());

  source->pitch = 1.f;
  source->loop = true;
  source->Play();
  // 150 steps are 2.5 s: the loop wraps twice and stands at 0.5 s.
  StepFrames(150);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);

  // While a mixer is the clock, frames do not move playback.
  AudioMixer mixer(runtime());
  EXPECT_TRUE(runtime().system<AudioSystem>().mixerAttached());
  StepFrames(30);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, PlayOnCreationPlaysEachTimeTheSourceBecomesActive) {
  const ClipPtr clip = MakeClip(48000, Quarter);
  AudioSource* quiet = MakeSource(clip, false);
  AudioSource* eager = MakeSource(clip, true);
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_TRUE(eager->isPlaying());

  eager->object().SetActive(false);
  EXPECT_FALSE(eager->isPlaying());
  // Only active sources are listed, so the quiet one alone remains.
  EXPECT_EQ(runtime().system<AudioSystem>().sources().size(), 1u);
  eager->object().SetActive(true);
  EXPECT_TRUE(eager->isPlaying());
  EXPECT_NEAR(eager->time(), 0.f, 1e-6f);

  runtime().DestroyNow(&eager->object());
  EXPECT_EQ(runtime().system<AudioSystem>().sources().size(), 1u);
}

// Assertions are on in every build the tests run: a second mixer is a
// programmer's mistake, and it stops the program with how to fix it.
using AudioMixerDeathTest = AudioTest;
TEST_F(AudioMixerDeathTest, ASecondMixerOnOneRuntimeStopsTheProgram) {
  AudioMixer first(runtime());
  // The death test runs its statement in a child process, so the second mixer ends that process
  // and not the test run.
  EXPECT_DEATH(AudioMixer second(runtime()), "only one AudioMixer per runtime");
}

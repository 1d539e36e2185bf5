/*
 * Fetches each synthesised clip by name and holds it against a table of expected shapes: channel
 * count, length limits in seconds, and whether it dies away or loops. The samples are then
 * measured for peak and for loudness at both ends. A name that is not known must give null and a
 * logged warning.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/audio/audio_synth.h"
#include "tests/support/headless_fixture.h"

namespace {
// Root mean square of the frames [first, first + count) of every channel.
float Rms(const engine::AudioClip& clip, int first, int count) {
  double sum = 0.0;
  // Frame numbers become sample indices here. The count must be above 0, or the mean divides by
  // zero.
  const int from = first * clip.channels, to = (first + count) * clip.channels;
  const std::vector<float>& samples = clip.Samples();
  for (int i = from; i < to; ++i) sum += samples[i] * samples[i];
  return static_cast<float>(std::sqrt(sum / (to - from)));
}
}  // namespace

using SynthTest = HeadlessTest;

TEST_F(SynthTest, EveryClipIsMadeOnceWithItsShapeAndStaysWithinFullScale) {
  struct Expect {
    const char* name;
    int channels;
    float minLength, maxLength;
    bool decays;  // a burst: loud at the start, near silent at the end
    bool loops;   // the end meets the start
  };
  const Expect table[] = {
      {"shot", 1, 0.5f, 2.f, true, false},          {"click", 1, 0.01f, 0.1f, true, false},
      {"kill", 1, 0.3f, 1.5f, true, false},         {"wind", 1, 1.f, 6.f, false, true},
      {"reload", 1, 0.3f, 1.5f, false, false},      {"music_menu", 2, 6.f, 20.f, false, true},
      {"music_gameplay", 2, 6.f, 20.f, false, true}, {"explosion", 1, 1.f, 4.f, true, false},
      {"fire", 1, 1.f, 4.f, false, true},
  };
  // Stops the build when a clip is added without a row here. Only the counts are compared, not the
  // names.
  static_assert(std::size(table) == engine::kSynthesizedClipNames.size());
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    const engine::ClipPtr clip = engine::SynthesizedClip(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(engine::SynthesizedClip(e.name), clip);  // made once, then shared
    EXPECT_EQ(clip->name, e.name);
    EXPECT_EQ(clip->sampleRate, engine::kAudioSampleRate);
    EXPECT_EQ(clip->channels, e.channels);
    EXPECT_GE(clip->length(), e.minLength);
    EXPECT_LE(clip->length(), e.maxLength);
    // Made on first use, as long as the clip said before.
    const std::vector<float>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), static_cast<size_t>(clip->frames() * clip->channels));
    float peak = 0.f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 1.f);
    EXPECT_GT(peak, 0.3f);
    // Loudness is compared between the first and the last tenth of the clip; a burst must fall
    // below a tenth of its starting level.
    const int tenth = clip->frames() / 10;
    const float start = Rms(*clip, 0, tenth), end = Rms(*clip, clip->frames() - tenth, tenth);
    EXPECT_GT(start, 0.01f);
    if (e.decays) {
      EXPECT_LT(end, start * 0.1f);
    }
    if (e.loops) {
      // The first frame is compared with the last one, channel by channel. In a stereo clip the
      // last left sample is at size - 2 and the last right one at size - 1. A larger jump would be
      // heard as a click at each repeat.
      const int ch = clip->channels;
      for (int c = 0; c < ch; ++c)
        EXPECT_LT(std::abs(samples[c] - samples[samples.size() - ch + c]), 0.05f);
      EXPECT_GT(end, 0.01f);
    }
  }
}

TEST_F(SynthTest, AnUnknownNameGivesNoClipAndAWarning) {
  EXPECT_EQ(engine::SynthesizedClip("trumpet"), nullptr);
  EXPECT_TRUE(LogContains("no synthesised clip is named \"trumpet\""));
}

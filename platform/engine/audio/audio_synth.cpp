#include "platform/engine/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/base/log.h"
#include "platform/engine/base/math.h"
#include "platform/engine/objects/random.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(kAudioSampleRate);

int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
float Seconds(int frame) { return static_cast<float>(frame) / kRate; }
float Decay(float t, float tau) { return std::exp(-t / tau); }
float Frequency(int midiNote) { return 440.f * std::pow(2.f, static_cast<float>(midiNote - 69) / 12.f); }

// Uniform white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint64_t seed) : random_(seed) {}
  float operator()() { return random_.Range(-1.f, 1.f); }

 private:
  Random random_;
};

// One-pole low-pass filter.
class LowPass {
 public:
  explicit LowPass(float cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(float cutoffHz) { a_ = 1.f - std::exp(-kTwoPi * cutoffHz / kRate); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.f;
  float y_ = 0.f;
};

// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0.f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.f) return;
  for (float& s : samples) s *= peak / loudest;
}

// Ramps the first and last `seconds` of a mono buffer from and to silence.
void FadeEdges(std::vector<float>& samples, float seconds) {
  const int n = static_cast<int>(samples.size());
  const int ramp = std::min(FramesFor(seconds), n / 2);
  for (int i = 0; i < ramp; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(ramp);
    samples[i] *= g;
    samples[n - 1 - i] *= g;
  }
}

ClipPtr MakeClip(std::string name, int channels, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = channels;
  clip->samples = std::move(samples);
  return clip;
}

// Effects ---------------------------------------------------------------------

// A blast: a noise crack, a boom whose colour darkens, a thump sweeping down
// and a rumbling tail.
struct BlastShape {
  const char* name;
  float seconds;
  uint64_t seed;
  float cutoffFloor, cutoffSweep, cutoffTau;  // the boom's low-pass, Hz, and its fall
  float rumbleCutoff;
  float crackGain, crackTau;
  float boomTau;
  float thumpHz, thumpSweepHz, thumpSweepTau, thumpGain, thumpTau;
  float tailGain, tailTau;
  float fade, peak;
};

ClipPtr Blast(const BlastShape& b) {
  std::vector<float> s(FramesFor(b.seconds));
  Noise noise(b.seed);
  LowPass body(b.cutoffFloor + b.cutoffSweep), rumble(b.rumbleCutoff);
  float phase = 0.f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    const float w = noise();
    body.SetCutoff(b.cutoffFloor + b.cutoffSweep * Decay(t, b.cutoffTau));
    const float crack = w * Decay(t, b.crackTau);
    const float boom = 3.f * body(w) * Decay(t, b.boomTau);
    phase += kTwoPi * (b.thumpHz + b.thumpSweepHz * Decay(t, b.thumpSweepTau)) / kRate;
    const float thump = std::sin(phase) * Decay(t, b.thumpTau);
    const float tail = b.tailGain * rumble(w) * Decay(t, b.tailTau);
    s[i] = b.crackGain * crack + boom + b.thumpGain * thump + tail;
  }
  FadeEdges(s, b.fade);
  Normalize(s, b.peak);
  return MakeClip(b.name, 1, std::move(s));
}

ClipPtr Shot() {
  return Blast({"shot", 1.2f, 11, 200.f, 1600.f, 0.3f, 500.f, 0.8f, 0.008f, 0.18f, 45.f, 90.f, 0.05f, 0.8f, 0.12f,
                3.f, 0.45f, 0.0005f, 0.9f});
}

// Deeper and longer than the shot.
ClipPtr Explosion() {
  return Blast({"explosion", 2.5f, 15, 120.f, 1100.f, 0.25f, 180.f, 0.6f, 0.015f, 0.4f, 30.f, 60.f, 0.15f, 1.f, 0.3f,
                4.f, 0.7f, 0.001f, 0.95f});
}

ClipPtr Click() {
  std::vector<float> s(FramesFor(0.06f));
  Noise noise(12);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    s[i] = std::sin(kTwoPi * 1800.f * t) * Decay(t, 0.008f) + 0.5f * noise() * Decay(t, 0.0015f);
  }
  FadeEdges(s, 0.0005f);
  Normalize(s, 0.7f);
  return MakeClip("click", 1, std::move(s));
}

float Bell(float frequency, float t) {
  if (t < 0.f) return 0.f;
  const float attack = std::min(1.f, t / 0.003f);
  const float tone = std::sin(kTwoPi * frequency * t) + 0.4f * std::sin(kTwoPi * 2.f * frequency * t) +
                     0.2f * std::sin(kTwoPi * 3.f * frequency * t);
  return attack * tone * Decay(t, 0.18f);
}

ClipPtr Kill() {
  std::vector<float> s(FramesFor(0.8f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    const float thud = std::sin(kTwoPi * 90.f * t) * Decay(t, 0.08f);
    s[i] = Bell(Frequency(83), t) + Bell(Frequency(88), t - 0.11f) + 1.2f * thud;
  }
  FadeEdges(s, 0.01f);
  Normalize(s, 0.8f);
  return MakeClip("kill", 1, std::move(s));
}

// A band of noise whose loudness and colour swell twice per loop; the end is
// cross-faded into the start so it loops seamlessly.
ClipPtr Wind() {
  const float length = 3.f;
  const int frames = FramesFor(length);
  const int fade = FramesFor(0.25f);
  std::vector<float> raw(frames + fade);
  Noise noise(13);
  LowPass high(900.f), low(150.f);
  for (size_t i = 0; i < raw.size(); ++i) {
    const float phase = Seconds(static_cast<int>(i)) / length;
    high.SetCutoff(700.f + 500.f * std::sin(kTwoPi * 2.f * phase));
    const float w = noise();
    const float band = high(w) - low(w);
    const float swell = 0.65f + 0.25f * std::sin(kTwoPi * 2.f * phase) + 0.1f * std::sin(kTwoPi * 5.f * phase);
    raw[i] = band * swell;
  }
  std::vector<float> s(raw.begin(), raw.begin() + frames);
  for (int i = 0; i < fade; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = raw[i] * a + raw[frames + i] * (1.f - a);
  }
  Normalize(s, 0.6f);
  return MakeClip("wind", 1, std::move(s));
}

float Clack(Noise& noise, float t) {
  if (t < 0.f) return 0.f;
  return noise() * Decay(t, 0.004f) + std::sin(kTwoPi * 3200.f * t) * Decay(t, 0.02f) +
         0.5f * std::sin(kTwoPi * 5100.f * t) * Decay(t, 0.012f);
}

ClipPtr Reload() {
  std::vector<float> s(FramesFor(0.6f));
  Noise noise(14);
  LowPass slide(2500.f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = Seconds(static_cast<int>(i));
    const float sliding = (t > 0.05f && t < 0.22f) ? 0.6f * std::sin(kPi * (t - 0.05f) / 0.17f) : 0.f;
    s[i] = Clack(noise, t) + 0.9f * Clack(noise, t - 0.28f) + sliding * slide(noise());
  }
  FadeEdges(s, 0.005f);
  Normalize(s, 0.7f);
  return MakeClip("reload", 1, std::move(s));
}

// Burning: a low roar with sparse crackles; the end is cross-faded into the
// start so it loops seamlessly.
ClipPtr Fire() {
  const float length = 2.f;
  const int frames = FramesFor(length);
  const int fade = FramesFor(0.2f);
  std::vector<float> raw(frames + fade);
  Noise noise(16), pops(17);
  LowPass roar(500.f), rumble(500.f), crackle(1500.f), soften(1500.f);
  float pop = 0.f;
  for (size_t i = 0; i < raw.size(); ++i) {
    const float w = noise();
    if (pops() > 0.9993f) pop = 1.f;  // about 30 crackles a second
    pop *= 0.995f;
    raw[i] = 3.f * rumble(roar(w)) + 0.8f * soften(pop * crackle(noise()));
  }
  std::vector<float> s(raw.begin(), raw.begin() + frames);
  for (int i = 0; i < fade; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = raw[i] * a + raw[frames + i] * (1.f - a);
  }
  Normalize(s, 0.5f);
  return MakeClip("fire", 1, std::move(s));
}

// Music -----------------------------------------------------------------------

// A sine oscillator: sin(2π f t) for t = 0, 1/rate, 2/rate, ...
class Phasor {
 public:
  explicit Phasor(double frequency)
      : stepCos_(std::cos(2.0 * glm::pi<double>() * frequency / kAudioSampleRate)),
        stepSin_(std::sin(2.0 * glm::pi<double>() * frequency / kAudioSampleRate)) {}
  float Next() {
    const float value = static_cast<float>(sin_);
    const double c = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = c;
    return value;
  }

 private:
  double stepCos_, stepSin_;
  double cos_ = 1.0, sin_ = 0.0;
};

// A stereo buffer that notes are added into; every note fades to silence by
// the end of its own duration, so a loop made of whole notes meets itself.
class Track {
 public:
  explicit Track(float seconds) : left_(FramesFor(seconds)), right_(left_.size()) {}

  struct Note {
    float start = 0.f, duration = 0.f;
    float frequency = 0.f;
    float gain = 0.f;
    float pan = 0.5f;         // 0 left .. 1 right
    float attack = 0.005f;
    float decay = 0.f;        // time constant after the attack; 0 sustains
    std::vector<float> harmonics{1.f};
    float detune = 1.002f;    // the right channel's frequency ratio, for width
  };

  void Add(const Note& n) {
    const int first = FramesFor(n.start);
    const int count = std::min(FramesFor(n.duration), static_cast<int>(left_.size()) - first);
    const float release = std::min(0.05f, n.duration / 4.f);
    // Each partial is a unit phasor turned by a fixed step per sample, which is
    // far cheaper than a sine call per sample and stays exact enough over a note.
    std::vector<Phasor> leftPartials, rightPartials;
    for (size_t h = 0; h < n.harmonics.size(); ++h) {
      const double k = static_cast<double>(h + 1);
      leftPartials.emplace_back(k * n.frequency);
      rightPartials.emplace_back(k * n.frequency * n.detune);
    }
    for (int i = 0; i < count; ++i) {
      const float t = Seconds(i);
      float envelope = std::min(1.f, t / n.attack);
      if (n.decay > 0.f && t > n.attack) envelope *= Decay(t - n.attack, n.decay);
      envelope *= std::min(1.f, (n.duration - t) / release);
      float l = 0.f, r = 0.f;
      for (size_t h = 0; h < n.harmonics.size(); ++h) {
        l += n.harmonics[h] * leftPartials[h].Next();
        r += n.harmonics[h] * rightPartials[h].Next();
      }
      left_[first + i] += l * envelope * n.gain * (1.f - n.pan) * 2.f;
      right_[first + i] += r * envelope * n.gain * n.pan * 2.f;
    }
  }

  // Kick drum: a sine falling from 150 to 50 Hz.
  void Kick(float start, float gain) {
    const int first = FramesFor(start);
    const int count = std::min(FramesFor(0.3f), static_cast<int>(left_.size()) - first);
    float phase = 0.f;
    for (int i = 0; i < count; ++i) {
      const float t = Seconds(i);
      phase += kTwoPi * (50.f + 100.f * Decay(t, 0.03f)) / kRate;
      const float fadeOut = std::min(1.f, (0.3f - t) / 0.05f);
      const float v = std::sin(phase) * Decay(t, 0.12f) * gain * fadeOut;
      left_[first + i] += v;
      right_[first + i] += v;
    }
  }

  // Hi-hat: a short burst of high noise.
  void Hat(float start, float gain, Noise& noise) {
    const int first = FramesFor(start);
    const int count = std::min(FramesFor(0.06f), static_cast<int>(left_.size()) - first);
    LowPass low(6000.f);
    for (int i = 0; i < count; ++i) {
      const float t = Seconds(i);
      const float w = noise();
      const float fadeOut = std::min(1.f, (0.06f - t) / 0.01f);
      const float v = (w - low(w)) * Decay(t, 0.02f) * gain * fadeOut;
      left_[first + i] += v * 0.8f;
      right_[first + i] += v * 1.2f;
    }
  }

  ClipPtr Finish(std::string name, float peak) {
    std::vector<float> interleaved(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
      interleaved[2 * i] = left_[i];
      interleaved[2 * i + 1] = right_[i];
    }
    Normalize(interleaved, peak);
    return MakeClip(std::move(name), 2, std::move(interleaved));
  }

 private:
  std::vector<float> left_, right_;
};

using Chord = std::array<int, 3>;  // MIDI notes

// Four bars of four beats, one chord a bar: a pad holding the chord, a bass
// on the root and an arpeggio of eighth notes over the chord's tones.
ClipPtr MenuMusic() {
  const float beat = 60.f / 96.f;
  const std::array<Chord, 4> chords = {{{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}};  // C G Am F
  Track track(16.f * beat);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& chord = chords[bar];
    const float start = static_cast<float>(bar) * 4.f * beat;
    for (int note : chord)
      track.Add({.start = start, .duration = 4.f * beat, .frequency = Frequency(note), .gain = 0.12f, .attack = 0.3f,
                 .harmonics = {1.f, 0.3f}});
    for (int half = 0; half < 2; ++half)
      track.Add({.start = start + static_cast<float>(half) * 2.f * beat, .duration = 2.f * beat,
                 .frequency = Frequency(chord[0] - 12), .gain = 0.25f, .attack = 0.01f, .decay = 0.5f,
                 .harmonics = {1.f, 0.5f, 0.2f}, .detune = 1.f});
    const std::array<int, 8> pattern = {0, 1, 2, 1, 0, 1, 2, 3};
    for (int step = 0; step < 8; ++step) {
      const int tone = pattern[step] < 3 ? chord[pattern[step]] + 12 : chord[0] + 24;
      track.Add({.start = start + static_cast<float>(step) * 0.5f * beat, .duration = 0.5f * beat,
                 .frequency = Frequency(tone), .gain = 0.1f, .pan = step % 2 ? 0.7f : 0.3f, .attack = 0.002f,
                 .decay = 0.15f, .harmonics = {1.f, 0.25f}});
    }
  }
  return track.Finish("music_menu", 0.5f);
}

// Four bars in A minor with a dominant E major: a low pad, a pulsing bass of
// eighth notes, a kick on every beat and a hi-hat on the off-beats.
ClipPtr GameplayMusic() {
  const float beat = 60.f / 120.f;
  const std::array<Chord, 4> chords = {{{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {56, 59, 64}}};  // Am F C E
  Track track(16.f * beat);
  Noise noise(15);
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& chord = chords[bar];
    const float start = static_cast<float>(bar) * 4.f * beat;
    for (int note : chord)
      track.Add({.start = start, .duration = 4.f * beat, .frequency = Frequency(note - 12), .gain = 0.08f,
                 .attack = 0.2f, .harmonics = {1.f, 0.4f, 0.15f}});
    for (int step = 0; step < 8; ++step)
      track.Add({.start = start + static_cast<float>(step) * 0.5f * beat, .duration = 0.5f * beat,
                 .frequency = Frequency(chord[0] - 24), .gain = 0.3f, .attack = 0.003f, .decay = 0.09f,
                 .harmonics = {1.f, 0.f, 0.3f}, .detune = 1.f});
    for (int b = 0; b < 4; ++b) {
      const float at = start + static_cast<float>(b) * beat;
      track.Kick(at, 0.5f);
      track.Hat(at + 0.5f * beat, 0.15f, noise);
    }
  }
  return track.Finish("music_gameplay", 0.5f);
}

}  // namespace

ClipPtr SynthesizedClip(std::string_view name) {
  // Each clip's channels and length, known before its samples are made.
  struct Maker {
    ClipPtr (*make)();
    int channels;
    float seconds;
  };
  static const std::map<std::string_view, Maker> makers = {
      {"shot", {Shot, 1, 1.2f}},
      {"click", {Click, 1, 0.06f}},
      {"kill", {Kill, 1, 0.8f}},
      {"wind", {Wind, 1, 3.f}},
      {"reload", {Reload, 1, 0.6f}},
      {"music_menu", {MenuMusic, 2, 16.f * 60.f / 96.f}},
      {"music_gameplay", {GameplayMusic, 2, 16.f * 60.f / 120.f}},
      {"explosion", {Explosion, 1, 2.5f}},
      {"fire", {Fire, 1, 2.f}}};
  static std::map<std::string, ClipPtr, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  const auto maker = makers.find(name);
  if (maker == makers.end()) {
    Log::Warning("no synthesised clip is named \"" + std::string(name) + "\"");
    return nullptr;
  }
  // The samples are made when the clip is first mixed, not now.
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::string(name);
  clip->channels = maker->second.channels;
  clip->declaredFrames = FramesFor(maker->second.seconds);
  clip->make = [make = maker->second.make] { return std::move(make()->samples); };
  made.emplace(std::string(name), clip);
  return clip;
}

}  // namespace engine

/*
 * Plays a source's voices along two alternative paths: Render mixes them into a buffer and moves
 * them on, Advance moves them on silently. Both work on the same fractional frame positions and
 * drop voices that have ended. Activation registers the source with the AudioSystem, and
 * deactivation stops and removes it.
 */
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/audio/audio.h"
#include "platform/engine/base/log.h"

namespace engine {

const std::vector<float>& AudioClip::Samples() const {
  if (make) {
    samples = make();
    // Dropping the maker ensures the samples are made only once.
    make = nullptr;
    assert(static_cast<int>(samples.size()) == declaredFrames * channels &&
           "a clip made on first use must give as many samples as its declared length");
  }
  return samples;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on ") + object().name() + ": cannot " + what + " while inactive");
  return false;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("play")) return;
  // Replacing the voice restarts a clip that is already playing.
  main_ = Voice{clip, 0.0, 1.f};
  paused_ = false;
  ++playCount_;
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::PlayOneShot(ClipPtr oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("play a one-shot")) return;
  // The pause state is left alone, so a one-shot added while paused waits for UnPause.
  oneShots_.push_back(Voice{std::move(oneShot), 0.0, volumeScale});
}

float AudioSource::time() const {
  if (!main_) return 0.f;
  return static_cast<float>(main_->frame / main_->clip->sampleRate);
}

void AudioSource::OnActivate() {
  // Room for a few overlapping one-shots, made when the source joins rather
  // than at its first shot in play.
  oneShots_.reserve(4);
  runtime().system<AudioSystem>().Add(*this);
  if (playOnCreation) Play();
}

void AudioSource::OnDeactivate() {
  Stop();
  if (AudioSystem* audio = runtime().findSystem<AudioSystem>()) audio->Remove(*this);
}

// With length 100, a voice at 95 stepped by 10 reaches 105: a looping one wraps to 5, another
// ends. An empty clip ends even when looping.
bool AudioSource::Step(Voice& voice, double clipFrames, bool loops) {
  const double length = voice.clip->frames();
  voice.frame += clipFrames;
  if (voice.frame < length) return true;
  if (!loops || length <= 0.0) return false;
  voice.frame = std::fmod(voice.frame, length);
  return true;
}

void AudioSource::Advance(double seconds) {
  if (paused_) return;
  // A negative pitch counts as 0, so voices never run backwards.
  const double rate = std::max(0.f, pitch);
  // At pitch 2, 1/60 s of a 48000 Hz clip is 1600 clip frames.
  auto advance = [&](Voice& v, bool loops) { return Step(v, seconds * rate * v.clip->sampleRate, loops); };
  if (main_ && !advance(*main_, loop)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return !advance(v, false); });
}

namespace {
// Adds `frames` output frames of one voice into `out`, reading the clip with
// linear interpolation at `step` clip frames per output frame; returns false
// once a voice that does not loop has run past its clip's end.
bool RenderVoice(const AudioClip& clip, double& position, bool loops, double step, float gain, float* out,
                 int frames) {
  const int length = clip.frames();
  if (length == 0) return false;
  const float* s = clip.Samples().data();
  const int ch = clip.channels;
  for (int i = 0; i < frames; ++i) {
    if (position >= length) {
      if (!loops) return false;
      position = std::fmod(position, static_cast<double>(length));
    }
    const int i0 = static_cast<int>(position);
    // The last frame blends into frame 0 when looping, otherwise into itself, which keeps the read
    // inside the clip.
    const int i1 = i0 + 1 < length ? i0 + 1 : (loops ? 0 : i0);
    const float t = static_cast<float>(position - i0);
    // Position 10.25 gives three quarters of frame 10 and one quarter of frame 11.
    const float left = s[i0 * ch] + (s[i1 * ch] - s[i0 * ch]) * t;
    const float right = ch == 2 ? s[i0 * ch + 1] + (s[i1 * ch + 1] - s[i0 * ch + 1]) * t : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    // position refers to the voice's own frame, so the next call continues from here.
    position += step;
  }
  return position < length || loops;
}
}  // namespace

void AudioSource::Render(float* out, int frames, int outputRate, float gain) {
  if (paused_) return;
  const double rate = std::max(0.f, pitch);
  // Muting only zeroes the gain; the voices still advance.
  const float voiceGain = mute ? 0.f : gain * std::clamp(volume, 0.f, 1.f);
  auto render = [&](Voice& v, bool loops) {
    // A 24000 Hz clip at 48000 Hz output and pitch 1 steps half a clip frame per output frame.
    const double step = rate * v.clip->sampleRate / outputRate;
    return RenderVoice(*v.clip, v.frame, loops, step, voiceGain * v.volumeScale, out, frames);
  };
  if (main_ && !render(*main_, loop)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return !render(v, false); });
}

}  // namespace engine

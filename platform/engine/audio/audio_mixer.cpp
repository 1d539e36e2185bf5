/*
 * Fills an output buffer by letting each active source add its voices to silence. The constructor
 * registers the mixer with the AudioSystem and the destructor unregisters it.
 */
#include <algorithm>
#include <cassert>

#include "platform/engine/audio/audio.h"

namespace engine {

AudioMixer::AudioMixer(Runtime& runtime, int sampleRate)
    : audio_(runtime.system<AudioSystem>()), sampleRate_(std::max(1, sampleRate)) {
  assert(!audio_.mixer_ && "only one AudioMixer per runtime: destroy the first one before making another");
  audio_.mixer_ = this;
}

AudioMixer::~AudioMixer() { audio_.mixer_ = nullptr; }

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * frames, 0.f);
  const float master = audio_.listener().volume();
  for (AudioSource* source : audio_.sources()) source->Render(out, frames, sampleRate_, master);
  // Clamped after summing, so voices of opposite sign can cancel first.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine

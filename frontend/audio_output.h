// The audio device: SDL's default output, 48 kHz float stereo, fed from the
// frame loop with the mixer's output (queued, never from the device's thread),
// so playback follows the device's clock. Without a device (none present, or
// it would not open) the runtime keeps advancing playback on its own and a
// line in the log says why.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/runtime.h"

namespace frontend {

class AudioOutput {
 public:
  explicit AudioOutput(engine::Runtime& runtime);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return device_ != 0; }
  // Tops the device's queue up to about kQueuedSeconds of sound.
  void Feed();

  static constexpr float kQueuedSeconds = 0.08f;

 private:
  uint32_t device_ = 0;
  std::unique_ptr<engine::AudioMixer> mixer_;
  std::vector<float> buffer_;
};

}  // namespace frontend

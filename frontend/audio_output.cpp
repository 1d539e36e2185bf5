/*
 * Opens an SDL device in queue mode and keeps a short stretch of mixed sound waiting in it. The
 * constructor creates the mixer only once the device is open, so a nonzero device_ also means
 * mixer_ exists; Feed and the destructor rely on that. Feed must be called often enough that the
 * queue does not run dry.
 */
#include "frontend/audio_output.h"

#include <SDL.h>

#include <string>

#include "platform/engine/base/log.h"

namespace frontend {
namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(float));
}  // namespace

AudioOutput::AudioOutput(engine::Runtime& runtime) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + ")");
    return;
  }
  SDL_AudioSpec want{};
  want.freq = engine::kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The null callback in want selects queueing, and allowing no changes makes SDL convert from the
  // requested format if the hardware differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    engine::Log::Warning(std::string("audio: cannot open the sound device (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_ = std::make_unique<engine::AudioMixer>(runtime, engine::kAudioSampleRate);
  // SDL opens a device paused.
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Feed() {
  if (!device_) return;
  const int queuedFrames = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / kBytesPerFrame;
  // At 48 kHz, 0.08 s is 3840 frames; with 3000 still queued, 840 are mixed.
  const int wanted = static_cast<int>(kQueuedSeconds * static_cast<float>(engine::kAudioSampleRate));
  if (queuedFrames >= wanted) return;
  const int frames = wanted - queuedFrames;
  buffer_.assign(static_cast<size_t>(frames * kChannels), 0.f);
  mixer_->Mix(buffer_.data(), frames);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * kBytesPerFrame));
}

}  // namespace frontend

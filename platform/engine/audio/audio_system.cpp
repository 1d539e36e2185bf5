/*
 * Keeps a duplicate-free list of sources and, while no mixer is set, moves each one on by the
 * frame's time.
 */
#include <algorithm>

#include "platform/engine/base/reserve_room.h"
#include "platform/engine/audio/audio.h"

namespace engine {

void AudioListener::SetVolume(float volume) { volume_ = std::clamp(volume, 0.f, 1.f); }

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::OnSceneLoaded() {
  // Reserves at scene load, so sources added during play need not regrow the list.
  ReserveRoom(sources_, kSpawnRoom);
}

// Headless clock: without a mixer pulling samples, playback follows real frame time.
void AudioSystem::OnInput() {
  if (mixer_) return;
  // Unscaled time, so a changed time scale leaves playback speed alone.
  const double seconds = runtime_.time().unscaledDeltaTime;
  for (AudioSource* source : sources_) source->Advance(seconds);
}

}  // namespace engine

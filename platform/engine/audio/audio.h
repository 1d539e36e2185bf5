// Audio: clips, sources, the listener and the mixer.
//
// - AudioClip: immutable PCM, float samples in [-1, 1], interleaved when stereo,
//   shared between sources by pointer (ClipPtr). A clip may know its length
//   before its samples exist and make them on the first Samples() call, so a
//   run that never mixes sound (headless) never makes any.
// - AudioSource (component): a main voice (Play, Pause, UnPause, Stop) and any
//   number of one-shot voices that overlap it and each other. Volume, pitch and
//   mute apply to every voice of the source. A source plays only while it is
//   active and enabled in the hierarchy: deactivating or destroying it stops all
//   of its voices; with playOnCreation it plays its clip each time it becomes active.
// - AudioListener (in the AudioSystem): the master volume, 0..1, applied to all output.
// - AudioMixer: sums the voices of every active source into interleaved stereo.
//
// Playback clock. Audio runs in real time, never in game time (the time scale
// does not touch it; pitch does). While an AudioMixer exists, voices advance only
// as the mixer pulls samples, so the output device is the clock. Without one
// (headless runs), the AudioSystem advances every voice at the start of each
// frame (the input phase) by that frame's unscaled delta times the source's
// pitch; a non-looping voice ends once its clip's length has been covered, so a
// one-second clip played in frame N still plays during frame N + 59 and is over
// in frame N + 60 at 60 frames per second.
//
// Main thread only: the window feeds its audio device by calling Mix from the
// frame loop (queued output), never from the device's own thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

inline constexpr int kAudioSampleRate = 48000;

// Clips ---------------------------------------------------------------------

struct AudioClip {
  std::string name;
  int sampleRate = kAudioSampleRate;
  int channels = 1;  // 1 (mono) or 2 (stereo)
  // Frames × channels, interleaved; for a clip made on first use, empty until
  // Samples() makes them (once, on the main thread, hence mutable).
  mutable std::vector<float> samples;
  // A clip made on first use: its length in frames and what makes its samples.
  int declaredFrames = -1;
  mutable std::function<std::vector<float>()> make;

  // The samples, made first when the clip is made on first use.
  const std::vector<float>& Samples() const;
  int frames() const {
    if (declaredFrames >= 0) return declaredFrames;
    return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
  }
  // Length in seconds at pitch 1.
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.f; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Sources -------------------------------------------------------------------

class AudioSource : public Component {
 public:
  ClipPtr clip;
  float volume = 1.f;  // 0..1
  // Playback rate: 2 plays an octave up in half the time; 0 holds the voice still.
  float pitch = 1.f;
  bool loop = false;
  // A muted source keeps advancing but is silent.
  bool mute = false;
  bool playOnCreation = true;

  // Starts `clip` from its beginning on the main voice; one-shot voices go on.
  // Does nothing without a clip; refused (with a warning) while inactive.
  void Play();
  // Holds every voice where it is; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Ends every voice, the one-shots included.
  void Stop();
  // Adds a voice that plays `oneShot` once at volume × volumeScale, overlapping
  // whatever the source already plays. Refused (with a warning) while inactive.
  void PlayOneShot(ClipPtr oneShot, float volumeScale = 1.f);

  // Some voice is playing and the source is not paused.
  bool isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }
  bool isPaused() const { return paused_; }
  // Voices sounding now: the main one (when playing) and each overlapping one-shot.
  int voiceCount() const { return (main_ ? 1 : 0) + static_cast<int>(oneShots_.size()); }
  // Seconds into the main voice's clip; 0 when it is not playing.
  float time() const;
  // How many times Play has started the clip since the source was created.
  int playCount() const { return playCount_; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class AudioSystem;
  friend class AudioMixer;

  struct Voice {
    ClipPtr clip;
    double frame = 0.0;  // position in the clip's frames
    float volumeScale = 1.f;
  };

  // Adds every voice into `out` (interleaved stereo, `frames` frames at
  // `outputRate`) scaled by `gain`, advancing each voice by what it played.
  void Render(float* out, int frames, int outputRate, float gain);
  // Advances every voice by `seconds` of real time without output.
  void Advance(double seconds);
  // Steps one voice by `clipFrames`; false once a voice that does not loop is over.
  static bool Step(Voice& voice, double clipFrames, bool loops);
  bool CanPlay(const char* what) const;

  std::optional<Voice> main_;
  component_storage::PooledVector<Voice> oneShots_;
  bool paused_ = false;
  int playCount_ = 0;
};

// Listener and system ---------------------------------------------------------

class AudioListener {
 public:
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);

 private:
  float volume_ = 1.f;
};

class AudioMixer;

// Keeps the active sources and the listener, and advances playback in headless
// runs (see the playback clock above). Reached with runtime.system<AudioSystem>().
class AudioSystem : public System {
 public:
  explicit AudioSystem(Runtime& runtime) : runtime_(runtime) {}

  AudioListener& listener() { return listener_; }
  const AudioListener& listener() const { return listener_; }
  // Active sources, in the order they became active.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // True while an AudioMixer drives playback.
  bool mixerAttached() const { return mixer_ != nullptr; }

  void OnInput() override;
  // Room for the sources that play spawns.
  void OnSceneLoaded() override;

 private:
  friend class AudioSource;
  friend class AudioMixer;

  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  Runtime& runtime_;
  AudioListener listener_;
  std::vector<AudioSource*> sources_;
  AudioMixer* mixer_ = nullptr;
};

// Mixer -----------------------------------------------------------------------

// Turns the playing sources into output samples. One at a time per runtime;
// while it exists it is the playback clock. It must not outlive the runtime.
class AudioMixer {
 public:
  explicit AudioMixer(Runtime& runtime, int sampleRate = kAudioSampleRate);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int sampleRate() const { return sampleRate_; }
  // Writes `frames` frames of interleaved stereo (2 × frames floats) into `out`:
  // the sum of every voice × its source's volume × the master volume, each
  // mono clip on both channels, the sum clipped to [-1, 1]. Advances playback
  // by `frames` / sampleRate seconds.
  void Mix(float* out, int frames);

 private:
  AudioSystem& audio_;
  int sampleRate_;
};

}  // namespace engine

// The synthesiser that makes the game's sound clips, so the game ships no audio
// files. Each clip is built from fixed seeds, the same on every run, at
// kAudioSampleRate: "shot" (noise crack, boom and thump), "click" (a short
// blip), "kill" (a two-note chime over a thud), "wind" (a loopable band of
// rushing noise), "reload" (two bolt clacks with a slide between), "explosion" (a deep blast
// with a long rumble), "fire" (a loopable roar of flames with crackles) and two
// stereo music loops, "music_menu" (a bright four-chord loop) and
// "music_gameplay" (a tense minor loop with a beat), whose first and last
// samples meet so they loop without a click. Main thread only.
#pragma once

#include <array>
#include <string_view>

#include "platform/engine/audio/audio.h"

namespace engine {

inline constexpr std::array<std::string_view, 9> kSynthesizedClipNames = {
    "shot", "click", "kill", "wind", "reload", "music_menu", "music_gameplay", "explosion", "fire"};

// The clip with this name, made on the first request and shared after that;
// nullptr (and a warning) for a name that is not in kSynthesizedClipNames.
ClipPtr SynthesizedClip(std::string_view name);

}  // namespace engine

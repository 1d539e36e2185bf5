// Captions: short lines of text for sounds a player may not hear — the
// objective's typing, a shot fired somewhere — shown by the window at the
// bottom of the screen for a few seconds of real time. A caption with a place
// in the world that lies off screen is drawn with the side it came from.
// The game adds them; the window reads Current() after each step. Reached
// with runtime.system<Captions>(). Shown only while the player's "captions"
// option is on (player_options.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

// The caption of an enemy's shot.
inline constexpr const char* kGunshotCaption = "[GUNSHOT]";
inline constexpr float kGunshotCaptionSeconds = 1.5f;

struct Caption {
  std::string text;
  std::optional<Vec3> from;  // where the sound came from
  double until = 0.0;        // unscaled seconds
};

class Captions : public System {
 public:
  // Room for the captions a scene shows at once, so showing one in play takes no heap call.
  explicit Captions(Runtime& runtime) : runtime_(runtime) { captions_.reserve(8); }

  // Shows `text` for `seconds`; a caption of the same text is replaced.
  void Show(const std::string& text, float seconds, std::optional<Vec3> from = std::nullopt);
  // The captions not yet over, oldest first.
  std::vector<Caption> Current() const;

 private:
  Runtime& runtime_;
  std::vector<Caption> captions_;
};

}  // namespace engine

// The player's options that the window reads as well as the game, kept in the
// preferences (read when needed, so a change applies at once):
//   "slowFireToggle"      1: on slow-fire levels a first release of fire slows
//                         time and the next one shoots, instead of holding;
//   "colourBlindMarkers"  1: markers in a palette told apart under the common
//                         colour-vision deficiencies;
//   "largeText"           1: the canvas's text drawn kLargeTextScale times larger;
//   "captions"            0 hides the captions of sounds (shown unless set);
//   "graphics"            "auto", "high" or "low": the window's graphics (the
//                         deployment's setting unless set to one of those);
//   "keyFire", "keyZoomIn", "keyZoomOut"  the keys of those actions, by name
//                         ("F", "E", "Q" unless set; names as KeyName gives them).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/input/input.h"
#include "platform/engine/io/preferences.h"
#include "platform/engine/render/graphics_quality.h"

namespace engine {

inline constexpr float kLargeTextScale = 1.3f;

// The indicator ids of the off-screen markers: a target to shoot, a bystander to spare.
inline constexpr int kTargetIndicator = 0;
inline constexpr int kBystanderIndicator = 1;

struct PlayerOptions {
  bool slowFireToggle = false;
  bool colourBlindMarkers = false;
  bool largeText = false;
  bool captions = true;
  std::optional<GraphicsQuality> graphics;  // none: the deployment's

  static PlayerOptions Read(const Preferences& preferences);
  void Write(Preferences& preferences) const;
};

// "A".."Z", "0".."9", "Space", "Return", "Escape", "Tab", "Backspace",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt", "Left", "Right", "Up", "Down".
std::string KeyName(Key key);
std::optional<Key> KeyNamed(std::string_view name);

struct KeyBindings {
  Key fire = Key::F;
  Key zoomIn = Key::E;
  Key zoomOut = Key::Q;

  // A stored name that names no key keeps that action's default, and `problem`
  // (when given) says which field and value.
  static KeyBindings Read(const Preferences& preferences, std::string* problem = nullptr);
};

}  // namespace engine

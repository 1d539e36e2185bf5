/*
 * Converts keys to names and back, and moves the player's options between the preferences and
 * plain structs. Both name functions rest on the same numbering of Key: letters, then digits, then
 * kNamedKeys. KeyBindings::Read uses them to turn stored names into keys and to word its problem
 * message.
 */
#include "platform/player_options.h"

#include <array>
#include <string>

namespace engine {
namespace {
const std::string kSlowFireToggleKey = "slowFireToggle";
const std::string kColourBlindMarkersKey = "colourBlindMarkers";
const std::string kLargeTextKey = "largeText";
const std::string kCaptionsKey = "captions";
const std::string kGraphicsKey = "graphics";

// The order must match the Key values after the digits, because position alone links a name to its
// key.
constexpr std::array<const char*, 15> kNamedKeys = {"Space", "Return", "Escape", "Tab", "Backspace", "LeftShift",
                                                    "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
                                                    "Left", "Right", "Up", "Down"};
constexpr int kLetters = 26, kDigits = 10;
}  // namespace

// Index 0 gives "A", 26 gives "0" and 36 gives "Space"; the key's index must lie within 0 to 50.
std::string KeyName(Key key) {
  const int k = static_cast<int>(key);
  if (k < kLetters) return std::string(1, static_cast<char>('A' + k));
  if (k < kLetters + kDigits) return std::string(1, static_cast<char>('0' + k - kLetters));
  return kNamedKeys[static_cast<size_t>(k - kLetters - kDigits)];
}

std::optional<Key> KeyNamed(std::string_view name) {
  // Single letters match in either case, so "q" and "Q" both give index 16, and "7" gives 26 + 7 =
  // 33. Longer names must match the table exactly, including case.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<Key>(c - 'a');
    if (c >= '0' && c <= '9') return static_cast<Key>(kLetters + c - '0');
  }
  for (size_t i = 0; i < kNamedKeys.size(); ++i)
    if (name == kNamedKeys[i]) return static_cast<Key>(kLetters + kDigits + static_cast<int>(i));
  return std::nullopt;
}

KeyBindings KeyBindings::Read(const Preferences& preferences, std::string* problem) {
  static const std::string kFireKey = "keyFire", kZoomInKey = "keyZoomIn", kZoomOutKey = "keyZoomOut";
  KeyBindings b;
  for (auto [field, key] : {std::pair{&kFireKey, &b.fire}, {&kZoomInKey, &b.zoomIn}, {&kZoomOutKey, &b.zoomOut}}) {
    // An absent field keeps its default silently; only a stored name that matches no key is a
    // problem.
    if (!preferences.HasKey(*field)) continue;
    const std::string name = preferences.GetString(*field);
    if (const std::optional<Key> found = KeyNamed(name))
      *key = *found;
    else if (problem)
      *problem = "preferences: " + *field + ": no key is named \"" + name + "\"; " + KeyName(*key) + " is used";
  }
  return b;
}

PlayerOptions PlayerOptions::Read(const Preferences& preferences) {
  PlayerOptions o;
  // Options that are off by default need exactly 1, while captions stay on for anything but 0: a
  // stored 2 leaves this off but captions on.
  o.slowFireToggle = preferences.GetInt(kSlowFireToggleKey, 0) == 1;
  o.colourBlindMarkers = preferences.GetInt(kColourBlindMarkersKey, 0) == 1;
  o.largeText = preferences.GetInt(kLargeTextKey, 0) == 1;
  o.captions = preferences.GetInt(kCaptionsKey, 1) != 0;
  if (preferences.HasKey(kGraphicsKey)) o.graphics = GraphicsQualityNamed(preferences.GetString(kGraphicsKey));
  return o;
}

void PlayerOptions::Write(Preferences& preferences) const {
  preferences.SetInt(kSlowFireToggleKey, slowFireToggle ? 1 : 0);
  preferences.SetInt(kColourBlindMarkersKey, colourBlindMarkers ? 1 : 0);
  preferences.SetInt(kLargeTextKey, largeText ? 1 : 0);
  preferences.SetInt(kCaptionsKey, captions ? 1 : 0);
  // With no graphics choice held, the stored entry is left as it is.
  if (graphics) preferences.SetString(kGraphicsKey, std::string(GraphicsQualityName(*graphics)));
}

}  // namespace engine

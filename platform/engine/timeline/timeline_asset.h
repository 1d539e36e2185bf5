// Timeline assets: tracks of clips (spans of time) and markers (points in time)
// read from JSON, shared read-only by the players that play them (timeline.h).
//
// File format (times in seconds; colours are [r, g, b] or [r, g, b, a], 0..1):
//   {
//     "name": "opening",          optional; defaults to the source name
//     "duration": 8.0,            optional; defaults to the last clip end or marker
//     "tracks": [ track, ... ]
//   }
// Every clip has "start" and "end" and optional "easeIn" / "easeOut" (seconds
// over which its weight rises from 0 to 1 after the start and falls back to 0
// before the end). A "binding" names the bound object: the key of the player's
// Bind call, else the first object of that name in the loaded scenes. Tracks:
//   {"kind": "activation", "binding": key, "postPlayback": "revert" | "active" |
//    "inactive" | "leave", "clips": [{start, end}]}
//       the object is active during clips and inactive between them; at the end
//       it is put back as it was ("revert", the default), or set as named.
//   {"kind": "cameraShot", "clips": [{start, end, "camera": key}]}
//       during a clip the virtual camera on that object has its priority raised
//       above every other, so it is live; the priority is put back after.
//   {"kind": "signal", "binding": key, "markers": [{"time": t, "operation": name,
//    "component": type name (optional)}]}
//       when the play head passes a marker, the named operation is called on the
//       first component of the object that has it (of that type, when given).
//   {"kind": "timeDilation", "clips": [{start, end, "timeScale": s}]}
//   {"kind": "light", "binding": key, "clips": [{start, end, "color", "intensity",
//    "bounceIntensity", "range"}]}   each value optional: absent keeps the light's own
//   {"kind": "screenFader", "binding": key, "clips": [{start, end, "color"}]}
//   {"kind": "textSwitcher", "binding": key, "clips": [{start, end, "text",
//    "color" (optional), "fontSize" (optional)}]}
//   {"kind": "navigation", "binding": key, "clips": [{start, end, "destination": [x, y, z]}]}
// A missing or mistyped field fails the load with a message naming the source,
// the path to the field and what was expected.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/io/json.h"

namespace engine {

enum class TrackKind { Activation, CameraShot, Signal, TimeDilation, Light, ScreenFader, TextSwitcher, Navigation };
enum class PostPlayback { Revert, Active, Inactive, Leave };

struct TimelineClip {
  double start = 0.0;
  double end = 0.0;
  double easeIn = 0.0;
  double easeOut = 0.0;
  std::string camera;                    // camera shot
  float timeScale = 1.f;                 // time dilation
  std::optional<Color> color;            // light, screen fader, text switcher
  std::optional<float> intensity;        // light
  std::optional<float> bounceIntensity;  // light
  std::optional<float> range;            // light
  std::string text;                      // text switcher
  std::optional<float> fontSize;         // text switcher
  Vec3 destination{0.f};                 // navigation

  // True from the start up to (not including) the end; `final` includes the end.
  bool Contains(double t, bool final = false) const { return t >= start && (t < end || (final && t <= end)); }
  // The clip's weight at time t: 0 outside it, rising and falling over its eases.
  // `final` counts the clip's end as inside (the last frame of a timeline).
  float Weight(double t, bool final = false) const;
};

struct TimelineMarker {
  double time = 0.0;
  std::string operation;
  std::string component;
};

struct TimelineTrack {
  TrackKind kind = TrackKind::Activation;
  std::string binding;
  PostPlayback postPlayback = PostPlayback::Revert;
  std::vector<TimelineClip> clips;      // by start time
  std::vector<TimelineMarker> markers;  // by time
};

struct TimelineAsset {
  std::string name;
  double duration = 0.0;
  std::vector<TimelineTrack> tracks;

  // Reads an asset; on bad data returns null and sets `error`.
  static std::shared_ptr<const TimelineAsset> FromJson(const Json& json, const std::string& source, std::string& error);
  static std::shared_ptr<const TimelineAsset> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine

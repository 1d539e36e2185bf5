// A request for a picture of one frame, as the command line names it and the
// window takes it. Plain data, free of any window-system header, so a build
// without the window can still read the option.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A PNG of the frame shown once `atSeconds` of game time have passed, or of
// the first frame drawn while the camera on the object named `whileCameraOn`
// is enabled (as when a camera that comes on for a moment shows); with
// neither, of the first frame.
struct ScreenshotRequest {
  ScreenshotRequest() = default;
  ScreenshotRequest(std::string file, std::optional<double> atSeconds, std::string whileCameraOn = {})
      : file(std::move(file)), atSeconds(atSeconds), whileCameraOn(std::move(whileCameraOn)) {}
  std::string file;
  std::optional<double> atSeconds;
  std::string whileCameraOn;
  friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

// Reads "FILE", "FILE@SECONDS" or "FILE@camera=OBJECT". A '@' followed by
// neither belongs to the file name. Empty when no file or object is named or
// the seconds are negative or not finite.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text);

}  // namespace engine

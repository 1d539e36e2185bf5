// A request for a picture of one frame, as the command line names it and the
// window takes it. Plain data, free of any window-system header, so a build
// without the window can still read the option.
#pragma once

#include <optional>
#include <string>

namespace engine {

// A PNG of the frame shown once `atSeconds` of game time have passed; without
// a time, of the first frame.
struct ScreenshotRequest {
  std::string file;
  std::optional<double> atSeconds;
  friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

// Reads "FILE" or "FILE@SECONDS". A '@' not followed by a number belongs to
// the file name. Empty when no file is named or the seconds are negative or not finite.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text);

}  // namespace engine

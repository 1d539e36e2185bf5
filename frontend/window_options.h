// What the window is asked to do: its size, full screen, the screenshots to
// take and how long to run. Plain data, free of any window-system header, so
// the command line can fill it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace frontend {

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

struct WindowOptions {
  std::string title = "Sniper";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::vector<ScreenshotRequest> screenshots;
  // Unscaled game seconds after which the window closes by itself (they run
  // on while the game is paused or slowed down).
  std::optional<double> maxSeconds;
  // No vsync and no cap at the target frame rate: frames come as fast as they are drawn.
  bool uncapped = false;
};

}  // namespace frontend

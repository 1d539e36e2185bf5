// What the window is asked to do: its size, full screen, the screenshots to
// take and how long to run. Plain data, free of any window-system header.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/render/graphics_quality.h"
#include "platform/engine/render/screenshot_request.h"

namespace frontend {

struct WindowOptions {
  std::string title = "Sniper";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::vector<engine::ScreenshotRequest> screenshots;
  // Unscaled game seconds after which the window closes by itself (they run
  // on while the game is paused or slowed down).
  std::optional<double> maxSeconds;
  // No vsync and no cap at the target frame rate: frames come as fast as they are drawn.
  bool uncapped = false;
  // Given each frame's measured delta before its step, returns the delta to
  // step by (a recording keeps it, a replay gives the recorded one).
  std::function<float(float)> beforeStep;
  // A replay feeds the inputs: the player's are not read (closing the window still works).
  bool replaying = false;
  // Shadows and smoothed edges on high; neither on low.
  engine::GraphicsQuality graphics = engine::GraphicsQuality::High;
  // False leaves out the sun's shadows on high and nothing else, so that a
  // frame can be compared with and without them.
  bool shadows = true;
  // Draws only the floor of the picture, the frame budget's measure: the
  // visible meshes in flat colour with the depth test (and the shadow pass
  // on high), no sky, effects or UI.
  bool floor = false;
};

}  // namespace frontend

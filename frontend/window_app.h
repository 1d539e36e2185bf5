// The window run: the entry point the program calls to play in a desktop window.
//
// RunWindow opens the window (WindowOptions: title, size, full screen), then
// each frame: hands window, pointer, touch, wheel and key events to the engine's
// input layers, sets the runtime's screen to the drawable size, steps the
// runtime by the real frame time, feeds the audio device, draws the cameras'
// views and the UI, takes the screenshots that are due and shows the frame.
// Frames are paced by vsync and capped at the runtime's target frame rate,
// unless options.uncapped. With `stats`, each whole frame's wall time (events
// to present, plus the wait for the cap) and its draw calls are added to it.
// It returns when the window is closed, `finished` returns true (asked after
// each frame) or options.maxSeconds of unscaled game time have passed: 0 then,
// 1 when no window or renderer could be made (the log says why). Screenshot
// times are the runtime's scaled time. F11 toggles full screen. In the browser
// the page asks for each frame (no cap of its own) and RunWindow does not
// return once the window is open: the frames run after it, and what the caller
// keeps on its stack stays valid for them.
#pragma once

#include <functional>

#include "frontend/window_options.h"
#include "platform/engine/objects/frame_stats.h"
#include "platform/engine/objects/runtime.h"

namespace frontend {

// True when a window can be opened here (a display server answers).
bool DisplayAvailable();

int RunWindow(engine::Runtime& runtime, const WindowOptions& options, const std::function<bool()>& finished = {},
              engine::FrameStats* stats = nullptr);

}  // namespace frontend

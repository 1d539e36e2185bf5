// The names of the virtual axes and buttons the input layers carry, defined
// once: the window and the autopilot feed them, the game reads them.
#pragma once

namespace engine::input_names {

// Look motion this frame, horizontal and vertical.
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
// The fire button: the shot goes on its release.
inline constexpr const char* kFire1 = "Fire1";

}  // namespace engine::input_names
